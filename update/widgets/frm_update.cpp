#include "update/widgets/frm_update.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace dorva {

namespace {

// 4875 × 375 twips; the bar 4815 × 315 twips at 30, 30 (15 twips a pixel).
constexpr int kWidth = 325;
constexpr int kHeight = 25;
constexpr QRect kBar{2, 2, 321, 21};

}  // namespace

frmUpdate::frmUpdate(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Automatická aktualizace"));
    setAccessibleName(QStringLiteral("Automatická aktualizace"));
    setFixedSize(kWidth, kHeight);
    setAccessibleDescription(status_);
    hide();
}

void frmUpdate::ShowUpdateWindow(bool shown) {
    setVisible(shown);
}

void frmUpdate::SetStatus(const QString& text) {
    if (text == status_) return;
    status_ = text;
    setAccessibleDescription(text);
    update();
}

void frmUpdate::SetFill(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_) return;
    percent_ = percent;
    update();
}

bool frmUpdate::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && activated) activated();
    return QWidget::event(event);
}

void frmUpdate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.fillRect(kBar, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(kBar.adjusted(0, 0, -1, -1));
    painter.setPen(palette().windowText().color());
    painter.drawText(kBar, Qt::AlignCenter, status_);
    // The fill inverts what lies under it: navy over the white bar, the text
    // over it light, so it stays readable where the fill has reached it.
    const QRect fill(kBar.topLeft(), QSize(kBar.width() * percent_ / 100, kBar.height()));
    if (fill.width() > 0) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(fill, QColor(255, 255, 127));
    }
}

}  // namespace dorva
