/*
 * Small text and path routines. ToNumber accepts only a full, optionally signed decimal and keeps
 * its whole part. PadLeft puts zeros in front. FileExists checks both readability and file type.
 * PathJoin normalises separators in a single pass.
 */
#include "foundations/helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace dorva {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

double ToNumber(std::string_view text) {
    text = TrimSpaces(text);
    double sign = 1;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-') sign = -1;
        text.remove_prefix(1);
    }
    std::size_t i = 0;
    double whole = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) whole = whole * 10 + (text[i] - '0');
    if (i == 0) return 0;  // no digits at all
    // The fraction digits are only checked, never added. For example, "-12,7" gives -12.
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        std::size_t j = i + 1;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j == i + 1) return 0;  // "12," is no number
        i = j;
    }
    // Any character left over makes the whole text invalid.
    if (i != text.size()) return 0;  // digits followed by other characters
    return sign * whole;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    std::string out;
    if (text.size() < width) out.assign(width - text.size(), '0');
    out.append(text);
    return out;
}

std::string PadLeft(long long value, std::size_t width) { return PadLeft(std::to_string(value), width); }

bool FileExists(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A folder can be opened for reading too, so the type check rejects it.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

std::string PathJoin(std::string_view folder, std::string_view relative) {
    std::string p(folder);
    if (p.empty() || (p.back() != '/' && p.back() != '\\')) p += '/';
    p.append(relative);
    for (char& c : p)
        if (c == '\\') c = '/';
    // One left-to-right pass over "//" after the first two characters.
    std::string out = p.substr(0, 2);
    for (std::size_t i = 2; i < p.size(); ++i) {
        out += p[i];
        if (p[i] == '/' && i + 1 < p.size() && p[i + 1] == '/') ++i;
    }
    return out;
}

}  // namespace dorva
