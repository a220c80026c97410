/*
 * Stores the board's cells and its recent-move history, and reports each visible change to an
 * optional observer. SetGameString rebuilds the whole board by clearing it and then placing every
 * cell as a redraw. PlaceSymbol writes one cell, records new moves in the history and moves the
 * last-move marker. MoveMarker tells the observer only when the marker actually changes.
 */
#include "game/board.h"

#include <algorithm>

namespace dorva {

namespace {

// "x" and "2" are crosses, "o" and "1" noughts; other letters in upper case,
// everything else as it is.
std::string NormalSymbol(std::string_view symbol) {
    // Only the whole symbol "1" or "2" is translated; "12" is kept as it is.
    if (symbol == "1") return std::string(1, kNought);
    if (symbol == "2") return std::string(1, kCross);
    std::string s(symbol);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

GameBoard::GameBoard() : gameString_(kBoardCells, kEmptyField) {}

void GameBoard::RefreshScreen() {
    gameString_.assign(kBoardCells, kEmptyField);
    marker_.reset();
    if (observer_ != nullptr) observer_->BoardCleared();
}

void GameBoard::SetGameString(std::string_view newGameString) {
    RefreshScreen();
    const std::string_view s =
        newGameString.substr(0, std::min<std::size_t>(newGameString.size(), kBoardCells));
    for (int y = 0; y < kBoardRows; ++y) {
        for (int x = 0; x < kBoardColumns; ++x) {
            const auto index = static_cast<std::size_t>(PositionOf({x, y}) - 1);
            // Cells past the end stay as RefreshScreen left them: empty.
            if (index >= s.size()) return;
            PlaceSymbol(s.substr(index, 1), x, y, kRedraw);
        }
    }
}

void GameBoard::PlaceSymbol(std::string_view symbol, int x, int y, int drw) {
    const std::string s = NormalSymbol(symbol);
    const char status = FieldStatus(x, y);
    if (drw <= 0 && status != kEmptyField) return;
    if (status == kEmptyField && drw != kRedraw) {
        // A move of "X" at (0, 15), which is position 751, puts "X751" in front. The cut to 20
        // characters then drops the oldest text, possibly in the middle of an entry.
        gStr_ = s + std::to_string(PositionOf({x, y})) + gStr_;
        if (gStr_.size() > kHistoryLength) gStr_.resize(kHistoryLength);
    }
    const char drawn = s.size() == 1 ? s[0] : '\0';
    if (!s.empty()) SetFieldStatus(x, y, s[0]);
    if (observer_ != nullptr && OnBoard({x, y}))
        observer_->CellDrawn({x, y}, drawn == kCross || drawn == kNought ? drawn : kEmptyField);
    MoveMarker(drw != kRedraw ? std::optional<Cell>(Cell{x, y}) : std::nullopt);
}

char GameBoard::FieldStatus(int x, int y) const {
    if (!OnBoard({x, y})) return kOutsideField;
    return gameString_[static_cast<std::size_t>(PositionOf({x, y}) - 1)];
}

void GameBoard::SetFieldStatus(int x, int y, char symbol) {
    const int position = PositionOf({x, y});
    if (position < 1 || position > kBoardCells) return;
    gameString_[static_cast<std::size_t>(position - 1)] = symbol;
}

void GameBoard::MoveMarker(std::optional<Cell> cell) {
    if (marker_ == cell) return;
    marker_ = cell;
    if (observer_ != nullptr) observer_->MarkerMoved(cell);
}

}  // namespace dorva
