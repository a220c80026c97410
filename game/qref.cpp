#include "game/qref.h"

#include <charconv>

#include "game/board.h"

namespace dorva {

namespace {

constexpr std::size_t kLength = 7;
constexpr std::string_view kSymbols = "XOxo21";

SeatHolder HolderOf(std::string_view text, std::size_t at) {
    if (at >= text.size()) return SeatHolder::kFree;
    if (text[at] == '2') return SeatHolder::kUser;
    if (text[at] == '1') return SeatHolder::kOther;
    return SeatHolder::kFree;
}

}  // namespace

Qref ReadQref(std::string_view text) {
    Qref qref;
    qref.noughts = HolderOf(text, 0);
    qref.crosses = HolderOf(text, 1);
    const bool stateIsDigit = text.size() > 2 && text[2] >= '0' && text[2] <= '9';
    if (stateIsDigit) qref.state = text[2] - '0';

    // The move is read from the digits that are there ("3F" of a record cut
    // short is 63); one character that is no digit spoils the whole number.
    const std::string_view move = text.size() > 3 ? text.substr(3, 3) : std::string_view();
    unsigned position = 0;
    const auto [end, error] = std::from_chars(move.data(), move.data() + move.size(), position, 16);
    const bool moveIsHex = move.empty() || (error == std::errc() && end == move.data() + move.size());
    if (moveIsHex) qref.lastMove = static_cast<int>(position);
    if (text.size() > 6) qref.symbol = std::string(text.substr(6, 1));

    const bool knownSymbol =
        qref.symbol.size() == 1 && kSymbols.find(qref.symbol[0]) != std::string_view::npos;
    qref.intact = text.size() == kLength && stateIsDigit && moveIsHex && qref.lastMove <= kBoardCells &&
                  (qref.lastMove == 0 || knownSymbol);
    return qref;
}

}  // namespace dorva
