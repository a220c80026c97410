#pragma once
// GameList's state without its widget: the rows of the last rebuild, which of
// them the visible list shows, the selection that follows a game across
// rebuilds, and the arithmetic of rows, the scroll bar and the mouse. The
// dispatcher rebuilds the list whole: Clear, then AddGame once per record,
// `done` with the last; only then does the visible list take the new rows.
// Positions are in list coordinates (0 is the top of the first row).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_list_rows.h"

namespace dorva {

class GameListModel {
public:
    struct ScrollRange {
        int minimum = 1;
        int maximum = 1;
        int largeStep = 1;
        bool enabled = false;
        friend bool operator==(const ScrollRange&, const ScrollRange&) = default;
    };

    // The area the list lives in; its height decides the scroll range.
    void SetAreaHeight(int height) { areaHeight_ = height; }

    // A new list: no rows, the visible list blank and as tall as the area.
    // The selected game is kept so that the next finished list can find it
    // again; the mark stays where it is until then.
    void Clear();
    // One more row; with `done` the visible list shows the finished list and
    // the mark moves to the selected game's new row, or goes with the game.
    void AddGame(std::string_view record, bool done);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<GameRow>& Rows() const { return rows_; }
    // The rows the visible list shows: those of the last finished list.
    int ShownCount() const { return shownCount_; }
    // The visible list is hidden until the first list is finished.
    bool ListShown() const { return listShown_; }
    long long ListHeight() const { return listHeight_; }

    // OLSelected (1 for the first row, 0 for none) and OLSelectedItem (the
    // selected game's ID).
    int OLSelected() const { return selected_; }
    const std::string& OLSelectedItem() const { return selectedItem_; }
    // The row the selection mark covers; 0 when it is hidden.
    int MarkRow() const { return markRow_; }

    // The left button pressed at `y` on the list: a row with a game becomes
    // the selection; elsewhere the mark hides and the selection stays.
    void Press(long long y);
    // A click on the area around the list drops the selection.
    void PressArea();
    // What a double click on the list opens: the marked row's game.
    std::optional<std::string> GameToOpen() const;

    // The row at `y` whose record named a game (hand pointer, hover frame,
    // tooltip); 0 when there is none.
    int GameRowAt(long long y) const;
    // Whether `y` lies on the visible list rather than the area around it.
    bool OnList(long long y) const { return listShown_ && y >= 0 && y < listHeight_; }

    ScrollRange Scroll() const;
    // The list's top within the area at scroll value v: v = 1 shows row 1.
    static long long ListTop(int v) { return static_cast<long long>(kGameRowHeight) * (1 - v); }

private:
    static int RowAt(long long y) { return y < 0 ? 0 : static_cast<int>(y / kGameRowHeight) + 1; }
    void Finish();

    std::vector<GameRow> rows_;
    std::optional<Colour> rowColor_;
    int shownCount_ = 0;
    bool listShown_ = false;
    long long listHeight_ = 0;
    int areaHeight_ = 0;
    int selected_ = 0;
    std::string selectedItem_;
    int markRow_ = 0;
};

}  // namespace dorva
