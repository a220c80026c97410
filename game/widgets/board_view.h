#pragma once
// BoardView: the board picture of a game window (`pctPole`), 601 × 361
// pixels. It draws what GameBoard tells it into a cached picture and
// repaints only the cells that changed; a whole new board costs one full
// repaint. Above the picture lie the overlays: the last-move marker
// (`shInvert`), the hover frame (`shCursor`) and the grey previews (`shKo`,
// `shKo2`, `lnKr1`, `lnKr2`). The mouse is only reported, as the cell under
// it; the game window decides what a move is.

#include <QImage>
#include <QWidget>
#include <array>
#include <optional>

#include "game/board.h"
#include "game/game_window_view.h"
#include "game/widgets/accessible_children.h"

namespace dorva {

class BoardView : public QWidget, public BoardObserver {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);
    ~BoardView() override;

    // BoardObserver.
    void BoardCleared() override;
    void CellDrawn(Cell cell, char symbol) override;
    void MarkerMoved(std::optional<Cell> cell) override;

    // The hover frame around `cell` with the grey preview of the user's
    // symbol; nullopt hides the frame and both previews.
    void ShowHover(std::optional<Cell> cell, Preview preview);

    // The picture without its overlays.
    const QImage& Picture() const { return picture_; }
    // What the picture shows in a cell: 'X', 'O', or ' ' (also outside).
    char Drawn(Cell cell) const;
    std::optional<Cell> Marker() const { return marker_; }

    // For assistive technology: "křížek, řádek 3, sloupec 4"; the last move
    // as "Poslední tah: ..." (empty while no move is marked on the board).
    QString CellName(Cell cell) const;
    QString LastMoveText() const;
    QAccessibleInterface* AccessibleCell(int index);
    // A cell pressed without the mouse (a reader's press action): reported
    // as the left button released over it.
    void PressCell(Cell cell) { emit CellReleased(cell); }

signals:
    // The cell under the mouse (it may lie outside the board: the closing
    // grid line, or the mouse has left the picture).
    void CellHovered(dorva::Cell cell);
    // The left button was released over `cell`.
    void CellReleased(dorva::Cell cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ChangedForReaders(std::optional<Cell> cell);
    void AnnounceWholeBoard();

    QImage picture_;
    std::array<char, kBoardCells> drawn_{};
    std::optional<Cell> marker_;
    std::optional<Cell> hover_;
    Preview preview_ = Preview::kNone;
    // Set by a clear until the next paint: the whole picture is already due,
    // so the cells of a new board ask for nothing more.
    bool wholeDue_ = false;
    // The same for readers, until the one announcement of the new board.
    bool readersDue_ = false;
    AccessibleChildren accessibleCells_;
};

}  // namespace dorva
