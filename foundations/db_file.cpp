#include "foundations/db_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "foundations/helpers.h"
#include "foundations/tag_record.h"

namespace dorva {

namespace {

constexpr std::string_view kMagic{"\x08XXXDBFILE", 10};
constexpr std::size_t kLengthDigits = 12;
constexpr std::size_t kBodyOffset = kMagic.size() + kLengthDigits;
constexpr char kLf = '\n';
constexpr char kVt = '\x0B';
constexpr std::string_view kNameKey{"\x0B", 1};
constexpr std::string_view kNameValue{"<NME></NME>"};

std::error_code LastError() { return {errno, std::generic_category()}; }

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size())
        out.append(text.substr(pos, hit - pos)).append(to);
    out.append(text.substr(pos));
    return out;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string BodyKey(std::string_view key) {
    std::string tag(1, kLf);
    tag += DbEscape(key);
    tag += kLf;
    return tag;
}

// The whole file; empty when it is missing or unreadable.
std::string ReadAll(const std::string& path) {
    std::string data;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return data;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return data;
}

// The body of a file's bytes; empty for a foreign or damaged header. A length
// larger than what is there yields the bytes that are there.
std::string_view ParseBody(std::string_view data) {
    if (data.substr(0, kMagic.size()) != kMagic) return {};
    const std::string_view digits = data.substr(kMagic.size(), kLengthDigits);
    std::size_t length = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') break;
        length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    if (data.size() <= kBodyOffset) return {};
    return data.substr(kBodyOffset, length);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Replaces the file at `path` with `content` so that a crash or a failure at
// any moment leaves either the old or the new file: a temporary file beside
// it is written, flushed and renamed over it.
std::error_code ReplaceFile(const std::string& path, std::string_view content) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return LastError();
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);  // keep an existing file's mode
    std::error_code error;
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) error = LastError();
    if (::close(fd) != 0 && !error) error = LastError();
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = LastError();
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace

std::string DbEscape(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, std::string_view(&kVt, 1), "\x0B" "011"), std::string_view(&kLf, 1),
                      "\x0B" "010");
}

std::string DbUnescape(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, "\x0B" "010", std::string_view(&kLf, 1)), "\x0B" "011",
                      std::string_view(&kVt, 1));
}

DbStore::DbStore(std::string defaultStore) : defaultStore_(std::move(defaultStore)) {}

// Paths compare exactly: file names on Linux are case-sensitive, so two names
// that differ only in case are two files with two bodies.
void DbStore::Choose(const std::string& path) {
    if (path != cachedPath_) {
        cachedBody_.clear();
        cachedPath_ = path;
    }
}

void DbStore::LoadIfBlank() {
    if (!IsBlank(cachedBody_)) return;
    const std::string data = ReadAll(cachedPath_);
    if (data.empty() && !FileExists(cachedPath_)) {
        // Opening the store creates it, as reading and writing always did.
        const int fd = ::open(cachedPath_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    cachedBody_ = std::string(ParseBody(data));
}

std::error_code DbStore::Store(std::string body) {
    // The format never shrinks a file: bytes of an older, longer body stay
    // after the new one.
    const std::string old = ReadAll(cachedPath_);
    std::string content;
    content.reserve(kBodyOffset + std::max(body.size(), old.size()));
    content.append(kMagic).append(PadLeft(static_cast<long long>(body.size()), kLengthDigits)).append(body);
    if (old.size() > content.size()) content.append(std::string_view(old).substr(content.size()));
    if (const std::error_code error = ReplaceFile(cachedPath_, content)) {
        cachedBody_.clear();  // the next operation reads what the disk really holds
        return error;
    }
    cachedBody_ = std::move(body);
    return {};
}

std::string DbStore::DbRead(std::string_view key, std::string_view fallback, const std::string& file) {
    Choose(!file.empty() && FileExists(file) ? file : defaultStore_);
    LoadIfBlank();
    const auto value = FindTag(cachedBody_, BodyKey(key));
    if (!value || value->empty()) return std::string(fallback);
    return DbUnescape(*value);
}

std::error_code DbStore::DbWrite(std::string_view key, std::string_view value, const std::string& file) {
    return DbWriteMany({{key, value}}, file);
}

std::error_code DbStore::DbWriteMany(std::initializer_list<Entry> entries, const std::string& file) {
    Choose(file.empty() ? defaultStore_ : file);
    LoadIfBlank();
    std::string body = cachedBody_;
    for (const Entry& entry : entries) SetTagIn(body, BodyKey(entry.key), DbEscape(entry.value));
    SetTagIn(body, kNameKey, kNameValue);
    return Store(std::move(body));
}

std::error_code DbStore::DbDelete(std::string_view key, const std::string& file) {
    Choose(file.empty() ? defaultStore_ : file);
    LoadIfBlank();
    std::string body = cachedBody_;
    DeleteTagIn(body, BodyKey(key));
    return Store(std::move(body));
}

}  // namespace dorva
