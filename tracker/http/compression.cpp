/*
 * Decides from an Accept-Encoding value whether a reply may be gzipped, and gzips a whole body in
 * one zlib call. AcceptsGzip splits the value on commas and reads each coding's name and q weight
 * through Trim, SameLetters and Wanted. A gzip entry outranks a wildcard. GzipCompress sizes its
 * output from deflateBound, so no loop over partial output is needed.
 */
#include "tracker/http/compression.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

namespace dorva::tracker {
namespace {

// Strips only spaces and tabs, the whitespace that header lists allow around items.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Case-insensitive, and the four-iterator std::equal also compares lengths, so "GZIP" matches
// "gzip" but "gzi" does not.
bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The weight of one "coding;q=..." item: zero only for a q of all zeros.
bool Wanted(std::string_view parameters) {
    while (!parameters.empty()) {
        // With no semicolon, find gives npos and min turns it into the end of the text. The
        // removal below is clamped the same way for the last parameter.
        const auto semicolon = std::min(parameters.find(';'), parameters.size());
        const std::string_view parameter = Trim(parameters.substr(0, semicolon));
        parameters.remove_prefix(std::min(semicolon + 1, parameters.size()));
        // Parameters other than q are skipped, and the first q decides.
        if (parameter.size() < 2 || !SameLetters(parameter.substr(0, 2), "q=")) continue;
        const std::string_view weight = Trim(parameter.substr(2));
        // Any character besides '0' and '.' makes the weight nonzero. So "0", "0.0" and "0.000"
        // refuse, "0.5" and "1" accept, and an empty "q=" counts as wanted.
        return weight.find_first_not_of("0.") != std::string_view::npos || weight.empty();
    }
    // No q parameter means the default weight of 1.
    return true;
}

}  // namespace

bool AcceptsGzip(std::string_view acceptEncoding) {
    std::optional<bool> gzip;
    std::optional<bool> any;
    while (!acceptEncoding.empty()) {
        const auto comma = std::min(acceptEncoding.find(','), acceptEncoding.size());
        const std::string_view item = acceptEncoding.substr(0, comma);
        acceptEncoding.remove_prefix(std::min(comma + 1, acceptEncoding.size()));
        const auto semicolon = std::min(item.find(';'), item.size());
        const std::string_view coding = Trim(item.substr(0, semicolon));
        // The parameters start at the semicolon itself, which yields an empty first parameter that
        // Wanted skips.
        const bool wanted = Wanted(item.substr(semicolon));
        if (SameLetters(coding, "gzip") || SameLetters(coding, "x-gzip")) {
            // A later entry for gzip overwrites an earlier one.
            gzip = wanted;
        } else if (coding == "*") {
            any = wanted;
        }
    }
    // Named gzip wins, then the wildcard, else false. So "*, gzip;q=0" gives false, "*;q=0.1"
    // gives true, and an empty value gives false.
    return gzip.value_or(any.value_or(false));
}

std::string GzipCompress(std::string_view data, int level) {
    z_stream stream{};
    // 15 bits of window, +16 for the gzip wrapper instead of zlib's own.
    if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: cannot start");
    // The buffer is allocated at deflateBound's worst case up front and shrunk to total_out
    // afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    // zlib's next_in is not const, but deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // The stream is released before the result is checked, so the failing path frees it too.
    deflateEnd(&stream);
    // deflateBound leaves room for the worst case, so one call finishes.
    if (result != Z_STREAM_END) throw std::runtime_error("gzip: cannot finish");
    out.resize(stream.total_out);
    return out;
}

}  // namespace dorva::tracker
