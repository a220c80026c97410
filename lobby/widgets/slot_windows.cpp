#include "lobby/widgets/slot_windows.h"

#include <QCloseEvent>
#include <QEvent>

#include "serverlink/ports/window_text.h"

namespace dorva {

SlotWindow::SlotWindow(int slot, const QString& accessibleName, QWidget* parent)
    : QMdiSubWindow(parent), myIndex_(slot) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(accessibleName);
    auto* inside = new QWidget(this);
    inside->setAutoFillBackground(true);
    setWidget(inside);
}

// A minimised window leaves the area; its button brings it back.
void SlotWindow::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) hide();
}

void SlotWindow::closeEvent(QCloseEvent* event) {
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted()) emit Closed(myIndex_);
}

frmGamePattern::frmGamePattern(int slot, std::string gameId, QWidget* parent)
    : SlotWindow(slot, QStringLiteral("Hra %1").arg(slot), parent), gameId_(std::move(gameId)) {
    setWindowTitle(QStringLiteral("Načítání hry..."));
    resize(kWidth, kHeight);
}

frmChatPattern::frmChatPattern(int slot, std::string user, QWidget* parent)
    : SlotWindow(slot, QStringLiteral("Soukromý chat - ") + ToQString(user), parent),
      chatUser_(std::move(user)) {
    setWindowTitle(QStringLiteral("Soukromý chat - ") + ToQString(chatUser_));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth + 60, kMinHeight + 20);
}

}  // namespace dorva
