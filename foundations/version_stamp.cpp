#include "foundations/version_stamp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace dorva {

namespace {

constexpr std::size_t kDigits = 12;

bool IsIdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int Digits(std::string_view text) {
    int value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    return value;
}

// The stamp that begins right after a tag; nothing when what follows is not
// one (the reader's own copy of the tag is followed by anything but digits).
std::optional<FileVersion> StampAt(std::string_view rest) {
    if (rest.size() < kDigits + 2) return std::nullopt;
    for (std::size_t i = 0; i < kDigits; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
    }
    if (rest[kDigits] != ':') return std::nullopt;
    const std::string_view tail = rest.substr(kDigits + 1, kVersionStampMaxId + 1);
    const std::size_t end = tail.find('\0');
    if (end == 0 || end == std::string_view::npos) return std::nullopt;
    const std::string_view id = tail.substr(0, end);
    if (!std::all_of(id.begin(), id.end(), IsIdCharacter)) return std::nullopt;
    return FileVersion{std::string(id), Digits(rest.substr(0, 4)), Digits(rest.substr(4, 4)),
                       Digits(rest.substr(8, 4))};
}

}  // namespace

std::optional<FileVersion> FindVersionStamp(std::string_view bytes) {
    for (std::size_t at = bytes.find(kVersionStampTag); at != std::string_view::npos;
         at = bytes.find(kVersionStampTag, at + 1)) {
        if (auto stamp = StampAt(bytes.substr(at + kVersionStampTag.size()))) return stamp;
    }
    return std::nullopt;
}

std::optional<FileVersion> ReadFileVersion(const std::string& path) {
    std::error_code error;
    // Not a device, a pipe or a folder: those could block or never end.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;

    // Blocks that overlap by a whole stamp, so that none is cut in two.
    constexpr std::size_t kBlock = 1u << 16;
    constexpr std::size_t kOverlap = kVersionStampTag.size() + kDigits + 1 + kVersionStampMaxId + 1;
    std::vector<char> buffer(kBlock + kOverlap);
    std::size_t kept = 0;
    std::size_t total = 0;
    while (total < kVersionScanLimit) {
        const std::size_t want = std::min(kBlock, kVersionScanLimit - total);
        file.read(buffer.data() + kept, static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got == 0) break;
        total += got;
        const std::string_view window(buffer.data(), kept + got);
        if (auto stamp = FindVersionStamp(window)) return stamp;
        kept = std::min(kOverlap, window.size());
        std::copy(window.end() - static_cast<std::ptrdiff_t>(kept), window.end(), buffer.begin());
    }
    return std::nullopt;
}

}  // namespace dorva
