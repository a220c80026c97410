#pragma once
// GameWindowWidgets: everything inside a game window. The board at the top,
// centred; a dark band along its lower edge over the whole width; under it
// the lower panel with the game chat on the left and the status box, 195
// pixels wide, on the right. It shows what the game window's logic tells it
// (GameWindowView) and hands the user's input on through its parts' signals.

#include <QWidget>

#include "game/game_window_view.h"

namespace dorva {

class BoardView;
class GameChatArea;
class GameStatusBox;

class GameWindowWidgets : public QWidget, public GameWindowView {
    Q_OBJECT
public:
    // The size inside the child window's frame when it is not maximised.
    static constexpr int kWidth = 653;
    static constexpr int kHeight = 449;
    // The dark band between the board and the lower panel.
    static constexpr int kBandHeight = 4;

    explicit GameWindowWidgets(QWidget* parent = nullptr);

    // The parts, for wiring their signals to the game window's logic; the
    // board is also the GameBoard's observer.
    BoardView& Board() { return *board_; }
    GameStatusBox& StatusBox() { return *status_; }
    GameChatArea& Chat() { return *chat_; }

    // GameWindowView.
    void SetSeatLabel(Seat seat, const QString& text) override;
    void ShowSelect(Seat seat, bool shown) override;
    void ShowGetUp(bool shown) override;
    void MoveGetUp(Seat row) override;
    void SetStateLine(const QString& text, Colour colour, bool bold) override;
    void SetStartBox(const StartBox& box) override;
    void ShowTimeLimitPicture(bool shown) override;
    void SetTimeLimitLine(const QString& text) override;
    void ShowTimeLimitLine(bool shown) override;
    void SetChatText(const QString& text) override;
    void ClearChatInput() override;
    void EnableSend(bool enabled) override;
    void ShowHover(std::optional<Cell> cell, Preview preview) override;
    void SetCaption(const QString& text) override;

    QSize sizeHint() const override { return {kWidth, kHeight}; }

signals:
    // The window's caption ("Načítání hry...", "Hra: " + name).
    void CaptionChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BoardView* board_;
    GameStatusBox* status_;
    GameChatArea* chat_;
};

}  // namespace dorva
