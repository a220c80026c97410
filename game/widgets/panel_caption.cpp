/*
 * Builds a fixed-height caption: a bold white label sized to its text plus padding, a blue
 * rectangle painted behind the label's geometry, and a one-pixel blue line along the bottom across
 * the full width.
 */
#include "game/widgets/panel_caption.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

#include "game/widgets/widget_colour.h"

namespace dorva {

namespace {

constexpr Colour kTabBlue{83, 117, 181};
constexpr double kCaptionPoints = 8.25;
constexpr int kTabPadding = 6;

}  // namespace

QFont GameWindowFont(double points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

PanelCaption::PanelCaption(const QString& text, QWidget* parent)
    : QWidget(parent), label_(new QLabel(text, this)) {
    QFont bold = GameWindowFont(kCaptionPoints);
    bold.setBold(true);
    label_->setFont(bold);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(palette);
    label_->setAlignment(Qt::AlignCenter);
    // The tab is the label's own geometry: the text width plus 6 pixels on each side. paintEvent
    // fills that same rectangle.
    label_->setGeometry(0, 0, label_->sizeHint().width() + 2 * kTabPadding, kHeight);
    setFixedHeight(kHeight);
}

void PanelCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor blue = ToQColor(kTabBlue);
    painter.fillRect(label_->geometry(), blue);
    painter.fillRect(QRect(0, kHeight - 1, width(), 1), blue);
}

}  // namespace dorva
