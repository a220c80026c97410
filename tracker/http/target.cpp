/*
 * Splits a request target at its first "?" and looks up named pairs in the query part. Both
 * functions return views into the caller's string, so the results are valid only while that string
 * lives.
 */
#include "tracker/http/target.h"

namespace dorva::tracker {

Target SplitTarget(std::string_view target) {
    const auto mark = target.find('?');
    if (mark == std::string_view::npos) return {target, {}};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const auto end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        const auto equals = pair.find('=');
        const std::string_view key = pair.substr(0, equals);
        // A bare "name" with no "=" counts as present with an empty value: for "a&b=2", asking for
        // "a" gives "" rather than nothing.
        if (key == name)
            return equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
        // This break is needed on the last pair: remove_prefix(npos + 1) wraps to zero and would
        // loop forever.
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace dorva::tracker
