#pragma once
// The move list of a finished board as one blob: four bytes per move, least
// significant first, so a file reads the same on any machine and any int
// position comes back exactly.

#include <string>
#include <string_view>
#include <vector>

namespace dorva::tracker {

std::string PackMoves(const std::vector<int>& moves);
// Throws StoreError when the blob is not a whole number of moves.
std::vector<int> UnpackMoves(std::string_view blob);

}  // namespace dorva::tracker
