#pragma once
// Whole numbers read from outside the program: reply elements of the server
// and values of the settings file, as text. ToNumber reads a number of any
// size; one beyond what the field can hold becomes the field's limit here,
// because converting it unchecked is undefined and can turn it negative.

#include <limits>
#include <string_view>

namespace dorva {

// ToNumber(text) without its fraction, clamped to low..high. Text that is no
// number reads as 0 before the clamp.
long long WholeNumber(std::string_view text, long long low = std::numeric_limits<long long>::min(),
                      long long high = std::numeric_limits<long long>::max());

}  // namespace dorva
