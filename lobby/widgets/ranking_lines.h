#pragma once
// The lines of the rankings: the three best in the status bar and the best
// hundred in their panel, from records whose places are "1p", "2p", ...

#include <string>
#include <string_view>
#include <vector>

namespace dorva {

// UN + "::" + UE + "::" + rate + "% (" + VHR + "/" + OHR + ")" of the place;
// a missing place gives "::::0% (0/0)".
std::string PlaceLine(std::string_view record, int place, char separator = '.');

// "001. " + line for places 1..100, up to the first missing or empty one.
std::vector<std::string> Top100Lines(std::string_view record, char separator = '.');

}  // namespace dorva
