#pragma once
// The smallest shared routines: a tolerant number reader, zero padding, file
// test and path joining.

#include <string>
#include <string_view>

namespace dorva {

// A whole decimal number with optional sign and spaces around it ("000043",
// " 7 ", "-3"), or a number with a decimal comma or point whose fraction is
// dropped toward zero; 0 for anything else ("", "abc", "12abc").
double ToNumber(std::string_view text);
inline double ToNumber(double value) { return value; }

// The text with "0" put in front until it is `width` characters long; text
// already that long or longer is returned unchanged.
std::string PadLeft(std::string_view text, std::size_t width);
std::string PadLeft(long long value, std::size_t width);

// True when the path names a regular file that can be opened for reading.
bool FileExists(const std::string& path);

// folder + "/" + relative, with every "\" turned into "/" and "//" collapsed
// to "/" after the first two characters (so "//server/share" keeps its pair).
std::string PathJoin(std::string_view folder, std::string_view relative);

}  // namespace dorva
