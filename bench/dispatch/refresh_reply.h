#pragma once
// A lobby refresh reply laid out as the tracker writes it for a registered
// user whose lists all changed: "VTD", "USC", "OLCK", "CNT" and the player
// records, "GLCK", "GCNT" and the game records, "T3CK" and "T3STR".

#include <string>

namespace dorva::bench {

std::string RefreshReply(int players, int games);

}  // namespace dorva::bench
