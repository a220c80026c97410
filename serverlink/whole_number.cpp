#include "serverlink/whole_number.h"

#include <algorithm>

#include "foundations/helpers.h"

namespace dorva {

long long WholeNumber(std::string_view text, long long low, long long high) {
    const double number = ToNumber(text);
    // Compared while still a double: only a value inside the range may be
    // converted. The limits as doubles may be rounded, hence the last clamp.
    if (!(number > static_cast<double>(low))) return low;
    if (number >= static_cast<double>(high)) return high;
    return std::clamp(static_cast<long long>(number), low, high);
}

}  // namespace dorva
