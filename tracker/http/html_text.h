#pragma once
// Text placed into the pages the server writes.

#include <string>
#include <string_view>

namespace dorva::tracker {

// UTF-8 text made safe inside an element or a quoted attribute.
std::string HtmlEscape(std::string_view text);

}  // namespace dorva::tracker
