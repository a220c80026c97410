#include "foundations/numbered_tags.h"

#include "foundations/tag_record.h"
#include "foundations/windows1250.h"

namespace dorva {

namespace {

constexpr auto npos = std::string_view::npos;

unsigned char Upper(char c) {
    return UpperCp1250(static_cast<unsigned char>(c));
}

// The n of an opening tag "<" + key + n + ">" starting at `open`, compared
// the way FindTag compares: each byte through the case table. 0 when the
// text there is no such tag, or n has a leading zero (decimal n has none),
// or n has more digits than `maxDigits`.
std::size_t NumberAt(std::string_view record, std::size_t open, std::string_view upperKey,
                     std::size_t maxDigits) {
    std::size_t at = open + 1;
    if (record.size() - at < upperKey.size() + 2) return 0;
    for (const char k : upperKey) {
        if (Upper(record[at]) != static_cast<unsigned char>(k)) return 0;
        ++at;
    }
    std::size_t n = 0;
    std::size_t digits = 0;
    for (; at < record.size(); ++at, ++digits) {
        const unsigned char c = Upper(record[at]);
        if (c < '0' || c > '9') break;
        if ((digits == 0 && c == '0') || digits == maxDigits) return 0;
        n = n * 10 + (c - '0');
    }
    if (digits == 0 || at == record.size() || Upper(record[at]) != '>') return 0;
    return n;
}

}  // namespace

NumberedTags::NumberedTags(std::string_view record, std::string_view key, std::size_t count)
    : record_(record), key_(key), opens_(count, npos) {
    const std::string upperKey = UpperCp1250(key);
    const std::size_t maxDigits = std::to_string(count).size();
    for (std::size_t open = record.find('<'); open != npos; open = record.find('<', open + 1)) {
        const std::size_t n = NumberAt(record, open, upperKey, maxDigits);
        if (n >= 1 && n <= count && opens_[n - 1] == npos) opens_[n - 1] = open;
    }
}

std::optional<std::string_view> NumberedTags::Find(std::size_t n) const {
    const std::string key = key_ + std::to_string(n);
    if (n < 1 || n > opens_.size()) return FindTag(record_, key);
    const std::size_t open = opens_[n - 1];
    if (open == npos) return std::nullopt;
    // The record from here starts with this key's first opening tag, so
    // FindTag finds that one and then the first closing tag after it.
    return FindTag(record_.substr(open), key);
}

}  // namespace dorva
