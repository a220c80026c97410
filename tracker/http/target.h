#pragma once
// Taking a request target apart: the path, and the raw values of its query.

#include <optional>
#include <string_view>

namespace dorva::tracker {

struct Target {
    std::string_view path;   // up to the first "?"
    std::string_view query;  // after it, without it
};

Target SplitTarget(std::string_view target);

// The value of the first "name=value" pair of the query, still
// percent-encoded; nothing when the name does not occur. Names compare
// exactly, as the client writes them.
std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name);

}  // namespace dorva::tracker
