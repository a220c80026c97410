/*
 * Keeps the rows of a game list with their colours, the selected game and the scroll figures for
 * the list area. AddGame appends rows, and when `done` is set it calls Finish. Finish sizes the
 * list and finds the previously selected game again by its id. Press and PressArea change the
 * selection, and GameToOpen reports it.
 */
#include "game/game_list_model.h"

#include <algorithm>
#include <limits>

namespace dorva {

namespace {

int ClampToInt(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The selected game's id and the mark are kept, so that Finish can select the same game again
// after the list is refilled.
void GameListModel::Clear() {
    rows_.clear();
    rowColor_.reset();
    selected_ = 0;
    shownCount_ = 0;
    listHeight_ = areaHeight_;
}

void GameListModel::AddGame(std::string_view record, bool done) {
    const Colour colour = rowColor_ ? NextRowColour(*rowColor_) : kGameRowFirst;
    rowColor_ = colour;
    rows_.push_back(MakeGameRow(record, colour));
    if (done) Finish();
}

void GameListModel::Finish() {
    shownCount_ = RowCount();
    listShown_ = true;
    listHeight_ = std::max<long long>(static_cast<long long>(kGameRowHeight) * RowCount(), areaHeight_);
    // Only rows that name a game take the selection, so with no game
    // selected there is no mark to move.
    if (selectedItem_.empty()) return;
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&](const GameRow& row) { return row.id == selectedItem_; });
    if (found == rows_.end()) {
        markRow_ = 0;
        selected_ = 0;
        selectedItem_.clear();
        return;
    }
    selected_ = static_cast<int>(found - rows_.begin()) + 1;
    markRow_ = selected_;
}

void GameListModel::Press(long long y) {
    const int row = GameRowAt(y);
    // A press off any game row only removes the mark. The selected game stays, but GameToOpen then
    // returns nothing.
    if (row == 0) {
        markRow_ = 0;
        return;
    }
    markRow_ = row;
    selected_ = row;
    selectedItem_ = rows_[static_cast<std::size_t>(row - 1)].id;
}

void GameListModel::PressArea() {
    selected_ = 0;
    selectedItem_.clear();
    markRow_ = 0;
}

std::optional<std::string> GameListModel::GameToOpen() const {
    if (markRow_ == 0 || selectedItem_.empty()) return std::nullopt;
    return selectedItem_;
}

int GameListModel::GameRowAt(long long y) const {
    const int row = RowAt(y);
    if (row == 0 || row > RowCount()) return 0;
    return rows_[static_cast<std::size_t>(row - 1)].id.empty() ? 0 : row;
}

GameListModel::ScrollRange GameListModel::Scroll() const {
    const long long rows = RowCount();
    const long long rowsInArea = areaHeight_ / kGameRowHeight;
    ScrollRange range;
    // If the area holds 10 rows and there are 25, the maximum is 1 + 25 - 10 = 16. When there are
    // fewer rows than the area holds, the maximum is still 1.
    range.maximum = std::max(1, ClampToInt(1 + rows - rowsInArea));
    range.largeStep = std::max(1, ClampToInt(listHeight_ / kGameRowHeight - 1));
    range.enabled = static_cast<long long>(kGameRowHeight) * rows > areaHeight_;
    return range;
}

}  // namespace dorva
