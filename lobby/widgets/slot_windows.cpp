/*
 * Defines the child windows kept in the main window's slots, and the small title-bar icons they
 * carry. A SlotWindow deletes itself when closed, hides itself instead of staying minimised, and
 * reports its slot number through Closed only when the close was accepted. GameSlotWindow and
 * ChatSlotWindow add their own title, icon and starting size.
 */
#include "lobby/widgets/slot_windows.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

#include "serverlink/ports/window_text.h"

namespace dorva {

namespace {

// The title bar's small picture: a cross and a nought on a grid for a game,
// a speech bubble for a chat.
QIcon SlotIcon(bool game) {
    // Drawn with antialiasing on a transparent 16×16 pixmap, so only the painted shapes show
    // against the title bar.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (game) {
        painter.fillRect(QRectF(0.5, 0.5, 15, 15), Qt::white);
        painter.setPen(QPen(QColor(150, 150, 150), 1));
        painter.drawRect(QRectF(0.5, 0.5, 15, 15));
        painter.drawLine(QPointF(8, 1), QPointF(8, 15));
        painter.setPen(QPen(QColor(200, 0, 0), 1.6));
        painter.drawLine(QPointF(2.5, 2.5), QPointF(6, 6));
        painter.drawLine(QPointF(6, 2.5), QPointF(2.5, 6));
        painter.setPen(QPen(QColor(0, 0, 200), 1.6));
        painter.drawEllipse(QPointF(12, 11.5), 2.3, 2.3);
    } else {
        painter.setPen(QPen(QColor(40, 60, 120), 1));
        painter.setBrush(QColor(96, 96, 192));
        painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 3, 3);
        const QPointF tail[] = {{4, 11}, {4, 14.5}, {8, 11}};
        painter.drawPolygon(tail, 3);
    }
    return QIcon(picture);
}

}  // namespace

SlotWindow::SlotWindow(int slot, const QString& accessibleName, QWidget* parent)
    : QMdiSubWindow(parent), myIndex_(slot) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(accessibleName);
    // The inner widget fills its own background, so the new window has an opaque body in the area.
    auto* inside = new QWidget(this);
    inside->setAutoFillBackground(true);
    setWidget(inside);
}

// A minimised window leaves the area; its button brings it back.
void SlotWindow::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    // The base class handles the state change first, then the minimised window is hidden. Raise in
    // WindowSlotsWidgets calls showNormal and show to bring it back.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) hide();
}

void SlotWindow::closeEvent(QCloseEvent* event) {
    QMdiSubWindow::closeEvent(event);
    // A close that ended up ignored emits nothing, so the slot stays taken.
    if (event->isAccepted()) emit Closed(myIndex_);
}

GameSlotWindow::GameSlotWindow(int slot, std::string gameId, QWidget* parent)
    : SlotWindow(slot, QStringLiteral("Hra %1").arg(slot), parent), gameId_(std::move(gameId)) {
    setWindowTitle(QStringLiteral("Načítání hry..."));
    setWindowIcon(SlotIcon(true));
    resize(kWidth, kHeight);
}

ChatSlotWindow::ChatSlotWindow(int slot, const std::string& user, QWidget* parent)
    : SlotWindow(slot, QStringLiteral("Soukromý chat - ") + ToQString(user), parent) {
    setWindowTitle(QStringLiteral("Soukromý chat - ") + ToQString(user));
    setWindowIcon(SlotIcon(false));
    setMinimumSize(kMinWidth, kMinHeight);
    // The chat window opens 60 by 20 pixels larger than its minimum, at 460×320.
    resize(kMinWidth + 60, kMinHeight + 20);
}

}  // namespace dorva
