/*
 * Turns one tagged game record into a row of the open-games list, and derives from that row its
 * status text, status colour, accessible text, layout and name font. MakeGameRow reads the tags,
 * cleans the names and decides whether the game is played. The other functions only read a
 * finished GameRow or plain numbers.
 */
#include "game/game_list_rows.h"

#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"

namespace dorva {

namespace {

// The play code that says "not being played" besides the number 0.
constexpr std::string_view kIdleCode = "3";

// An absent tag, or a name that cleans to empty, becomes kNobody, which MakeGameRow's seat checks
// compare against.
std::string SeatName(std::string_view record, std::string_view key) {
    std::string name = PrintableCp1250(GetTag(record, key));
    return name.empty() ? std::string(kNobody) : name;
}

}  // namespace

GameRow MakeGameRow(std::string_view record, Colour background) {
    GameRow row;
    row.name = PrintableCp1250(GetTag(record, key::kListGameName));
    row.noughts = SeatName(record, key::kListNoughts);
    row.crosses = SeatName(record, key::kListCrosses);
    row.id = GetTag(record, key::kListGameId);
    const std::string code = GetTag(record, key::kListPlayCode);
    // A game is played only if its code is neither "3" nor read as 0 and both seats are held, so
    // code "1" with one seat "NIKDO" stays not playing.
    const bool idle = code == kIdleCode || ToNumber(code) == 0;
    row.playing = !idle && row.noughts != kNobody && row.crosses != kNobody;
    row.background = background;
    return row;
}

Colour NextRowColour(Colour previous) {
    // Any colour other than kGameRowFirst gives kGameRowFirst, so successive rows alternate.
    return previous == kGameRowFirst ? kGameRowSecond : kGameRowFirst;
}

std::string_view StatusText(const GameRow& row) {
    return row.playing ? kPlaying : kNotPlaying;
}

Colour StatusColour(const GameRow& row) {
    return row.playing ? kGamePlayedGreen : kGameIdleGrey;
}

std::string RowText(const GameRow& row) {
    std::string text = row.name;
    for (std::string_view part :
         {std::string_view(row.noughts), std::string_view(row.crosses), StatusText(row)}) {
        text += ", ";
        text += part;
    }
    return text;
}

RowLayout LayOutRow(long long top, int lineHeight) {
    const long long th = lineHeight;
    const long long pic = kGameSymbolSize;
    RowLayout at;
    at.name = {1, top};
    // With top 0 and lineHeight 10: nought at y 11, cross at 22, seat names at x 13 and y 9 and
    // 20, status at y 30.
    at.nought = {4, top + th + 1};
    at.cross = {4, top + th + 4 + pic + 1};
    at.noughts = {pic + 6, top + th - 1};
    at.crosses = {pic + 6, top + pic + 4 + th - 1};
    at.status = {4, top + 2 * pic + 6 + th};
    return at;
}

GameNameFont FitGameName(int maxWidth, const std::function<int(const GameNameFont&)>& widthOf) {
    GameNameFont font;
    // Bold goes first, then six half-point steps take 7 points down to 4, where the loop stops
    // even if still too wide.
    while (widthOf(font) > maxWidth) {
        if (font.bold) {
            font.bold = false;
        } else if (font.pointSize > 4) {
            font.small = true;
            font.pointSize -= 0.5;
        } else {
            break;
        }
    }
    return font;
}

}  // namespace dorva
