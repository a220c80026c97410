/*
 * Gathers file and text helpers. MakeFolder creates a chain of folders and ignores failures.
 * CopyFile streams a file through a fixed buffer, with a scope guard closing both descriptors on
 * each early return. HeaderValue finds a header by searching a Windows-1250 upper-cased copy of
 * the text and reading the value from the original. The percent routines share one hex-digit table
 * for output and HexDigit for input.
 */
#include "foundations/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

#include "foundations/windows1250.h"

namespace dorva {

void MakeFolder(std::string_view path) noexcept {
    try {
        while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
        while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
        std::string p(path);
        // Backslash separators are accepted as well as slashes.
        for (char& c : p)
            if (c == '\\') c = '/';
        if (p.empty()) return;
        std::error_code ignored;
        // This overload reports filesystem failures through `ignored` instead of throwing; the
        // surrounding try catches anything else, such as allocation failure.
        std::filesystem::create_directories(p, ignored);
    } catch (...) {
        // Creating folders is best effort; the caller finds out on first use.
    }
}

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::error_code CopyFile(const std::string& source, const std::string& destination) {
    constexpr std::size_t kBlock = 20000;
    Fd in{::open(source.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) return LastError();
    struct stat st {};
    // The source's mode is read so that the new file gets the same permission bits.
    if (::fstat(in.fd, &st) != 0) return LastError();
    ::unlink(destination.c_str());  // a failure shows when the destination is opened
    // The mask keeps only the permission bits, and O_TRUNC empties the destination if the unlink
    // above did not remove it.
    Fd out{::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777)};
    if (out.fd < 0) return LastError();
    std::array<char, kBlock> block;
    for (;;) {
        const ssize_t got = ::read(in.fd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (got == 0) break;
        // Short writes are retried until the whole block is written.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.fd, block.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return LastError();
            }
            done += put;
        }
    }
    // The descriptor is taken out of the guard so that a failing close is reported rather than
    // silently done in the destructor.
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) return LastError();
    return {};
}

std::string HeaderValue(std::string_view headers, std::string_view name, std::string_view fallback) {
    std::string text;
    text.reserve(headers.size() + 4);
    // Wrapping the text in CR LF lets the first line match the needle and guarantees that the last
    // value ends at a line break.
    text.append("\r\n").append(headers).append("\r\n");
    const std::string upper = UpperCp1250(text);
    std::string needle = "\r\n" + UpperCp1250(name) + ": ";
    const std::size_t at = upper.find(needle);
    if (at == std::string::npos) return std::string(fallback);
    const std::size_t start = at + needle.size();
    // Positions found in the upper-cased copy index the original, so the value keeps its own case.
    // For "Content-Length: 42" and "content-length", start is 18 and the value is "42".
    const std::size_t end = text.find("\r\n", start);
    return text.substr(start, end - start);
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendPercent(std::string& out, unsigned char c) {
    out += '%';
    // High nibble, then low nibble.
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// The characters UrlEncode replaces, as Windows-1250 bytes.
const std::array<bool, 256>& UrlEncodedSet() {
    // Built once, on the first call.
    static const std::array<bool, 256> set = [] {
        std::array<bool, 256> s{};
        // The list is written in UTF-8 and converted so that its bytes match Windows-1250 input.
        const std::string listed = Utf8ToCp1250(
            "%&<>?\"'=+-:;.ěščřžýáíéůúóťňď´ˇĚŠČŘŽÝÁÍÉŮÚÓŤŇĎ/\\#\r\n");
        for (const char c : listed) s[static_cast<unsigned char>(c)] = true;
        return s;
    }();
    return set;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string UrlEncode(std::string_view text) {
    const auto& set = UrlEncodedSet();
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (set[u]) AppendPercent(out, u);
        else out += c;
    }
    return out;
}

std::string PercentEncode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                u == '-' || u == '.' || u == '_' || u == '~';
        if (unreserved) out += c;
        else AppendPercent(out, u);
    }
    return out;
}

bool PercentDecode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A "%" needs two more characters after it.
        if (i + 2 >= text.size()) return false;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // For example, "%C3" gives 12 × 16 + 3 = 195.
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits already consumed.
        i += 2;
    }
    return true;
}

}  // namespace dorva
