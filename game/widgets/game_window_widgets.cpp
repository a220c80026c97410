/*
 * Builds the game window's contents from three children (board, status box and chat) and lays them
 * out by hand on every resize: the board centred at the top, a grey band under it, then the chat
 * and the status box side by side. Each GameWindowView call is passed unchanged to the child that
 * owns the matching widget. Only the caption leaves as a signal, for the enclosing window to set.
 */
#include "game/widgets/game_window_widgets.h"

#include <QPainter>

#include "game/widgets/board_view.h"
#include "game/widgets/game_chat_area.h"
#include "game/widgets/game_status_box.h"
#include "game/widgets/widget_colour.h"

namespace dorva {

namespace {

// paintEvent fills only this band; the rest of this widget's surface belongs to the children and
// the default background.
constexpr Colour kBandGrey{64, 64, 64};

}  // namespace

GameWindowWidgets::GameWindowWidgets(QWidget* parent)
    : QWidget(parent),
      board_(new BoardView(this)),
      status_(new GameStatusBox(this)),
      chat_(new GameChatArea(this)) {
    // The board's size is read here, at construction, so the BoardView must already have its size.
    // The extra 80 pixels keep some of the lower panel visible.
    setMinimumSize(board_->width(), board_->height() + kBandHeight + 80);
}

void GameWindowWidgets::SetSeatLabel(Seat seat, const QString& text) {
    status_->SetSeatLabel(seat, text);
}

void GameWindowWidgets::ShowSelect(Seat seat, bool shown) {
    status_->ShowSelect(seat, shown);
}

void GameWindowWidgets::ShowGetUp(bool shown) {
    status_->ShowGetUp(shown);
}

void GameWindowWidgets::MoveGetUp(Seat row) {
    status_->MoveGetUp(row);
}

void GameWindowWidgets::SetStateLine(const QString& text, Colour colour, bool bold) {
    status_->SetStateLine(text, colour, bold);
}

void GameWindowWidgets::SetStartBox(const StartBox& box) {
    status_->SetStartBox(box);
}

void GameWindowWidgets::ShowTimeLimitPicture(bool shown) {
    status_->ShowTimeLimitPicture(shown);
}

void GameWindowWidgets::SetTimeLimitLine(const QString& text) {
    status_->SetTimeLimitLine(text);
}

void GameWindowWidgets::ShowTimeLimitLine(bool shown) {
    status_->ShowTimeLimitLine(shown);
}

void GameWindowWidgets::SetChatText(const QString& text) {
    chat_->SetChatText(text);
}

void GameWindowWidgets::ClearChatInput() {
    chat_->ClearChatInput();
}

void GameWindowWidgets::EnableSend(bool enabled) {
    chat_->EnableSend(enabled);
}

void GameWindowWidgets::ShowHover(std::optional<Cell> cell, Preview preview) {
    board_->ShowHover(cell, preview);
}

void GameWindowWidgets::SetCaption(const QString& text) {
    emit CaptionChanged(text);
}

void GameWindowWidgets::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The band starts right under the board, which always sits at y 0. It spans the whole width,
    // not just the board's.
    painter.fillRect(QRect(0, board_->height(), width(), kBandHeight), ToQColor(kBandGrey));
}

void GameWindowWidgets::resizeEvent(QResizeEvent*) {
    // For example, a width of 653 and a board 600 wide put the board at x 26, since 53 / 2 is 26
    // in integer division. The chat takes what the status box's fixed 195 pixels leave: 458 at
    // that width.
    board_->move((width() - board_->width()) / 2, 0);
    const int panelY = board_->height() + kBandHeight;
    const int panelHeight = height() - panelY;
    const int chatWidth = width() - GameStatusBox::kWidth;
    chat_->setGeometry(0, panelY, chatWidth, panelHeight);
    status_->setGeometry(chatWidth, panelY, GameStatusBox::kWidth, panelHeight);
}

}  // namespace dorva
