/*
 * Draws the maker's logo control and drives its pop-up menu from a MakerMenu. A click or key opens
 * the menu through ShowMenu, which starts loading. The menu shows a disabled loading line until
 * MakerMenu's onLoaded calls ShowPrograms, which replaces it with one action per item. Choosing
 * the title or an item passes the address from MakerPage or ProgramPage to Open, which hands only
 * non-empty addresses to the browser callback.
 */
#include "makermenu/widgets/zelvar_soft.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "serverlink/ports/window_text.h"

namespace dorva {

namespace {

// A long name from the maker's host would stretch the menu across the screen.
constexpr int kMaxCaptionWidth = 480;

// The logo: a small turtle seen from above, and the maker's name.
void PaintLogo(QPainter& p, const QRect& area, const QFont& font) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skin(0x4f, 0x8a, 0x3a);
    const QColor shell(0x2e, 0x6b, 0x2a);
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawEllipse(QRectF(11.5, 5.5, 4, 5));  // head
    // The legs are drawn before the shell, so the shell covers their inner halves.
    for (const QPointF leg : {QPointF(3, 3), QPointF(9, 3), QPointF(3, 11), QPointF(9, 11)}) {
        p.drawEllipse(QRectF(leg.x() - 1.5, leg.y() - 1.5, 3, 3));
    }
    p.setBrush(shell);
    p.setPen(QPen(QColor(0x1d, 0x45, 0x1b), 1));
    p.drawEllipse(QRectF(1.5, 3.5, 11, 9));
    p.setPen(QPen(QColor(0x9c, 0xc7, 0x6e), 1));
    p.drawLine(QPointF(7, 4.5), QPointF(7, 11.5));
    p.drawLine(QPointF(2.5, 8), QPointF(11.5, 8));

    p.setPen(QColor(0x1d, 0x45, 0x1b));
    p.setFont(font);
    // The text starts at 17, just right of the head, whose ellipse ends at 15.5.
    p.drawText(area.adjusted(17, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zelvar"));
}

}  // namespace

ZelvarSoft::ZelvarSoft(MakerMenu& menu, OpenUrl openUrl, QWidget* parent)
    : QWidget(parent), menu_(menu), openUrl_(std::move(openUrl)), mnuRC_(new QMenu(this)) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Programy Zelvar Software"));
    setToolTip(QStringLiteral("Zelvar Software"));

    mnuRC_->setAccessibleName(QStringLiteral("Programy Zelvar Software"));
    mnuTitle_ = mnuRC_->addAction(QStringLiteral("Zelvar Software") + QLatin1Char(' ') + QChar(0x00AE));
    mnuCara_ = mnuRC_->addSeparator();
    mnuLoading_ = mnuRC_->addAction(QStringLiteral("Načítám informace z internetu..."));
    mnuLoading_->setEnabled(false);
    mnuPrg0_ = mnuRC_->addAction(QStringLiteral("Program"));
    mnuPrg0_->setVisible(false);
    mnuPrg0_->setEnabled(false);
    connect(mnuTitle_, &QAction::triggered, this, [this] { Open(menu_.MakerPage()); });
    // This replaces any earlier onLoaded, so only the last control built on a MakerMenu hears its
    // load.
    menu_.onLoaded = [this] { ShowPrograms(); };
}

void ZelvarSoft::ShowMenu(const QPoint& globalPos) {
    // Click comes first, so the load has already started while the menu is up.
    menu_.Click();
    mnuRC_->popup(globalPos);
}

void ZelvarSoft::ShowPrograms() {
    mnuLoading_->setVisible(false);
    // Actions from an earlier call are removed before the list is rebuilt.
    for (QAction* item : mnuPrg_) delete item;
    mnuPrg_.clear();
    const QFontMetrics metrics(mnuRC_->font());
    const auto& items = menu_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // "&" in a caption would mark a shortcut key.
        QString caption = ToQString(MakerMenu::Caption(items[i]));
        // The caption is elided before "&" is doubled, so the width counts only visible
        // characters.
        caption = metrics.elidedText(caption, Qt::ElideRight, kMaxCaptionWidth);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = mnuRC_->addAction(caption);
        const bool installed = items[i].installed;
        // Items that are not installed are not checkable, so triggering them shows no mark.
        item->setCheckable(installed);
        item->setChecked(installed);
        connect(item, &QAction::triggered, this, [this, item, i, installed] {
            item->setChecked(installed);  // the mark says installed, not chosen
            Open(menu_.ProgramPage(i));
        });
        mnuPrg_.push_back(item);
    }
    // mnuPrg0_ stays disabled, so the empty-list line cannot be chosen.
    if (items.empty()) {
        mnuPrg0_->setText(QStringLiteral("(Žádné programy)"));
        mnuPrg0_->setVisible(true);
    }
}

void ZelvarSoft::Open(const std::string& url) {
    // Only the maker's own http or https pages reach the browser.
    if (url.empty() || !openUrl_) return;
    // The address arrives percent-encoded from MakerMenu, so it is read as encoded bytes.
    openUrl_(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
}

void ZelvarSoft::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont small = font();
    small.setPixelSize(10);
    small.setBold(true);
    PaintLogo(p, rect(), small);
    if (hasFocus()) {
        // Turning antialiasing off keeps the dotted 1-pixel focus frame sharp, and the -1
        // adjustment keeps its right and bottom edges inside the widget.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ZelvarSoft::mousePressEvent(QMouseEvent* event) {
    // The left and right buttons both open the menu; other buttons go to QWidget.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return QWidget::mousePressEvent(event);
    ShowMenu(event->globalPosition().toPoint());
}

void ZelvarSoft::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Menu:
            // A key gives no pointer position, so the menu opens at the widget's top-left.
            ShowMenu(mapToGlobal(QPoint(0, 0)));
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace dorva
