#pragma once
// A version stamp compiled into each of our executables: the tag, the version
// as 12 digits (each number padded to 4) and the program's identifier. Any
// program finds it by reading the file, so the version of an installed
// program is known without running or loading it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dorva {

// The bytes that open a stamp. They hold a byte no text of ours has, so
// that only a stamp begins with them.
inline constexpr std::string_view kVersionStampTag =
    "\x7f"
    "ZELVAR-FILE-VERSION:";
inline constexpr std::size_t kVersionStampMaxId = 64;

struct FileVersion {
    std::string id;  // the program's identifier, upper-case: "DORVALKY_ONLINE"
    int major = 0;
    int minor = 0;
    int revision = 0;

    bool IsZero() const { return major == 0 && minor == 0 && revision == 0; }
};

// The stamp of a program: tag, "000200040003", ":", identifier, NUL.
// Each number is 0 to 9999; the identifier 1 to kVersionStampMaxId
// characters of A-Z, 0-9 and "_".
template <std::size_t N>
constexpr auto MakeVersionStamp(const char (&id)[N], int major, int minor, int revision) {
    static_assert(N >= 2 && N - 1 <= kVersionStampMaxId);
    std::array<char, kVersionStampTag.size() + 12 + 1 + (N - 1) + 1> stamp{};
    std::size_t at = 0;
    for (const char c : kVersionStampTag) stamp[at++] = c;
    for (int number : {major, minor, revision}) {
        for (int divisor = 1000; divisor > 0; divisor /= 10)
            stamp[at++] = static_cast<char>('0' + number / divisor % 10);
    }
    stamp[at++] = ':';
    for (std::size_t i = 0; i + 1 < N; ++i) stamp[at++] = id[i];
    stamp[at] = '\0';
    return stamp;
}

// The first well-formed stamp in `bytes`, if any.
std::optional<FileVersion> FindVersionStamp(std::string_view bytes);

// The stamp of the file at `path`: only a regular file is read, and only its
// first kVersionScanLimit bytes (a stamp lies in the data of a program, far
// before that). Nothing when there is no such file or no stamp in it.
inline constexpr std::size_t kVersionScanLimit = 64u << 20;
std::optional<FileVersion> ReadFileVersion(const std::string& path);

}  // namespace dorva
