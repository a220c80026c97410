/*
 * Finds, reads, writes and removes the first element of a key in tag-record text. Each operation
 * builds the key's upper-cased opening and closing tags and locates them with a case-blind scan.
 * It then slices, replaces or erases the text from the start of the opening tag to the end of the
 * closing one. The copying forms run the in-place ones on a copy, so both give the same results.
 */
#include "foundations/tag_record.h"

#include <cstring>

#include "foundations/windows1250.h"

namespace dorva {

namespace {

constexpr auto npos = std::string_view::npos;

// Position of `pattern` (already upper-case, starting with '<', which only
// '<' maps to) in the upper-cased `record`, at `from` or later. Compares
// through the case table instead of upper-casing a copy of the record.
std::size_t FindUpper(std::string_view record, std::string_view pattern, std::size_t from) {
    const std::size_t m = pattern.size();
    if (m > record.size()) return npos;
    const std::size_t last = record.size() - m;
    const char* base = record.data();
    const auto* pat = reinterpret_cast<const unsigned char*>(pattern.data());
    // Every candidate start i stays at or below `last`, so the bytes compared, up to i + m - 1,
    // lie inside the record. A `from` beyond `last` skips the loop and yields npos.
    for (std::size_t i = from; i <= last;) {
        const void* hit = std::memchr(base + i, pattern[0], last - i + 1);
        if (hit == nullptr) return npos;
        i = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        std::size_t k = 1;
        while (k < m && UpperCp1250(static_cast<unsigned char>(base[i + k])) == pat[k]) ++k;
        if (k == m) return i;
        ++i;
    }
    return npos;
}

// The opening and closing tag of a key, upper-cased.
struct Tags {
    explicit Tags(std::string_view key) {
        const std::string upper = UpperCp1250(key);
        open.reserve(upper.size() + 2);
        open.append("<").append(upper).append(">");
        close.reserve(upper.size() + 3);
        close.append("</").append(upper).append(">");
    }
    std::string open;
    std::string close;
};

// Start of the first element's opening tag and of its closing tag; the
// closing tag is looked for after the opening one ends.
struct Span {
    std::size_t open = npos;
    std::size_t close = npos;
    bool found() const { return open != npos && close != npos; }
};

Span Locate(std::string_view record, const Tags& tags) {
    Span span;
    span.open = FindUpper(record, tags.open, 0);
    // The closing tag is searched from the end of the opening one. So "<A></A>" gives open 0 and
    // close 3, an empty value. In "<A><A>x</A></A>" the first "</A>" closes the element, so the
    // value is "<A>x".
    if (span.open != npos) span.close = FindUpper(record, tags.close, span.open + tags.open.size());
    return span;
}

}  // namespace

// The returned view points into the caller's record and is only usable while that text is alive
// and unchanged.
std::optional<std::string_view> FindTag(std::string_view record, std::string_view key) {
    const Tags tags(key);
    const Span span = Locate(record, tags);
    if (!span.found()) return std::nullopt;
    const std::size_t start = span.open + tags.open.size();
    return record.substr(start, span.close - start);
}

std::string GetTag(std::string_view record, std::string_view key, std::string_view fallback) {
    return std::string(FindTag(record, key).value_or(fallback));
}

std::string MakeTag(std::string_view key, std::string_view value) {
    const std::string upper = UpperCp1250(key);
    std::string out;
    out.reserve(2 * upper.size() + value.size() + 5);
    out.append("<").append(upper).append(">").append(value).append("</").append(upper).append(">");
    return out;
}

void SetTagIn(std::string& record, std::string_view key, std::string_view value) {
    const Tags tags(key);
    const Span span = Locate(record, tags);
    // An opening tag with no closing tag after it counts as absent, so the new element is appended
    // and the earlier text is left as it was.
    if (!span.found()) {
        record += MakeTag(key, value);
        return;
    }
    const std::size_t end = span.close + tags.close.size();
    // The whole old element is replaced, tags included, so the key comes out upper-case even when
    // the record held it in lower case.
    record.replace(span.open, end - span.open, MakeTag(key, value));
}

void DeleteTagIn(std::string& record, std::string_view key) {
    const Tags tags(key);
    const Span span = Locate(record, tags);
    if (!span.found()) return;
    record.erase(span.open, span.close + tags.close.size() - span.open);
}

std::string SetTag(std::string_view record, std::string_view key, std::string_view value) {
    std::string out(record);
    SetTagIn(out, key, value);
    return out;
}

std::string DeleteTag(std::string_view record, std::string_view key) {
    std::string out(record);
    DeleteTagIn(out, key);
    return out;
}

}  // namespace dorva
