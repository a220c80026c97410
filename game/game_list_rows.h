#pragma once
// One row of the open-games list: what a game record "G"n makes of it (the
// texts, their colours, where the texts and the two symbols stand, the name's
// font) and how it is read aloud or shown in a tooltip. Texts are
// Windows-1250 bytes; the list widget converts them where it draws.

#include <functional>
#include <string>
#include <string_view>

#include "serverlink/connection_view.h"

namespace dorva {

inline constexpr int kGameRowHeight = 45;
// The nought and the cross are 7 × 7.
inline constexpr int kGameSymbolSize = 7;

inline constexpr Colour kGameAreaBackground{229, 229, 229};
inline constexpr Colour kGameListBackground{224, 224, 224};
inline constexpr Colour kGameRowFirst{183, 197, 207};
inline constexpr Colour kGameRowSecond{206, 194, 158};
inline constexpr Colour kGameIdleGrey{128, 128, 128};
inline constexpr Colour kGamePlayedGreen{0, 128, 0};

// A seat nobody holds.
inline constexpr std::string_view kNobody = "NIKDO";
inline constexpr std::string_view kPlaying = "HRAJE SE";
inline constexpr std::string_view kNotPlaying = "NEHRAJE SE";

struct GameRow {
    std::string name;
    std::string noughts;  // the noughts player, or "NIKDO"
    std::string crosses;
    std::string id;  // empty: the record named no game, so the row opens nothing
    bool playing = false;
    Colour background = kGameRowFirst;
};

// The row of a game record; absent keys read as empty. Control characters
// and the codes Windows-1250 leaves unassigned become "?", so a name can
// neither break a line nor draw an undefined glyph.
GameRow MakeGameRow(std::string_view record, Colour background);

// The colour after `previous`: the first colour follows anything but itself.
Colour NextRowColour(Colour previous);

std::string_view StatusText(const GameRow& row);
Colour StatusColour(const GameRow& row);

// The row's three lines as one text: its accessible name and its tooltip.
// Lines "hra 1", "adam" / "eva", "HRAJE SE" give "hra 1, adam, eva, HRAJE SE".
std::string RowText(const GameRow& row);

// Where a row's parts stand, relative to the list's top; `lineHeight` is the
// height of one line in the list's font.
struct Point {
    long long x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct RowLayout {
    Point name, nought, cross, noughts, crosses, status;
};
RowLayout LayOutRow(long long top, int lineHeight);

// The name's font: the list's sans at 7 points bold at first; a name too wide
// loses the bold, then goes to the small sans half a point at a time, never
// below 4 points (where it may still overflow).
struct GameNameFont {
    bool small = false;
    double pointSize = 7;
    bool bold = true;
    friend bool operator==(const GameNameFont&, const GameNameFont&) = default;
};
GameNameFont FitGameName(int maxWidth, const std::function<int(const GameNameFont&)>& widthOf);

}  // namespace dorva
