#pragma once
// "/zelvarsoft.php", the maker's web host: "A=L" gives the program list
// record that the client's programs menu reads, "A=P" the page of one
// program and "A=U" the maker's own page, both opened in a browser.

#include <optional>
#include <string>
#include <string_view>

#include "tracker/http/http_reply.h"

namespace dorva::tracker {

// `programs` is the configured program list record (Windows-1250), if any.
HttpReply MakerReply(std::string_view query, const std::optional<std::string>& programs);

}  // namespace dorva::tracker
