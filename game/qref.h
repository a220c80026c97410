#pragma once
// "QREF", the seven characters with which every refresh reply states the
// game: who sits on each seat (seen from the user), the game state, and the
// last move with its symbol. A damaged record is still read as far as it
// goes; `intact` tells whether it was whole.

#include <string>
#include <string_view>

namespace dorva {

// A seat as the record names it: "2" the user, "1" another user, anything
// else free.
enum class SeatHolder { kFree, kOther, kUser };

struct Qref {
    SeatHolder noughts = SeatHolder::kFree;
    SeatHolder crosses = SeatHolder::kFree;
    int state = 0;       // one decimal digit; anything else reads as 0
    int lastMove = 0;    // the last move's position (three hexadecimal digits); 0 none
    std::string symbol;  // the last move's symbol as sent ("X", "o", "2", ...); empty when cut off
    // Seven characters, a digit for the state, hexadecimal digits for the
    // move, a move on the board with a known symbol.
    bool intact = false;
};

Qref ReadQref(std::string_view text);

}  // namespace dorva
