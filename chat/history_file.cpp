#include "chat/history_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "foundations/db_file.h"
#include "foundations/files.h"
#include "foundations/helpers.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"

namespace dorva {

namespace {

constexpr std::string_view kValueKey = "History";
constexpr std::string_view kRecordKey = "MSG<>?";
constexpr std::string_view kHeader{"\x08XXXDBFILE", 10};
constexpr std::size_t kLengthDigits = 12;
// How a stored key is tagged inside a DbFile's body.
constexpr std::string_view kStoredKey = "\nHistory\n";

// Lower case of one Windows-1250 character: the inverse of the upper case
// that record keys compare with.
char LowerCp1250(char c) {
    static const auto table = [] {
        std::array<unsigned char, 256> lower{};
        for (int i = 0; i < 256; ++i) lower[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
        for (int i = 255; i >= 0; --i) {
            const unsigned char upper = UpperCp1250(static_cast<unsigned char>(i));
            if (upper != i) lower[upper] = static_cast<unsigned char>(i);
        }
        return lower;
    }();
    return static_cast<char>(table[static_cast<unsigned char>(c)]);
}

// The file's bytes; `readable` is false when it exists but cannot be read.
std::string Slurp(const std::string& path, bool& exists, bool& readable) {
    std::error_code ignored;
    exists = std::filesystem::exists(path, ignored);
    std::ifstream in(path, std::ios::binary);
    readable = static_cast<bool>(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every whole record of `value`, in order, each as MakeTag writes it.
template <typename Visit>
void EachRecord(std::string_view value, Visit visit) {
    std::size_t pos = 0;
    while (pos < value.size()) {
        const std::optional<std::string_view> inner = FindTag(value.substr(pos), kRecordKey);
        if (!inner) return;
        if (!visit(*inner)) return;
        const std::size_t end = static_cast<std::size_t>(inner->data() - value.data()) + inner->size();
        pos = end + kRecordKey.size() + 3;  // past "</" key ">"
    }
}

// A file name that cannot leave its folder: no "/", no "\", no ".", no NUL.
std::string SafeName(std::string_view partner) {
    std::string name;
    for (const char c : UrlEncode(partner)) {
        if (c == '\0')
            name += "%00";
        else
            name += LowerCp1250(c);
    }
    return Cp1250ToUtf8(name);
}

}  // namespace

std::string HistoryFolder(std::string_view userDataFolder) {
    return PathJoin(userDataFolder, "historie/zpravy");
}

std::string HistoryFilePath(std::string_view userDataFolder, std::string_view partner) {
    return PathJoin(HistoryFolder(userDataFolder), SafeName(partner) + ".ddb");
}

std::string HistoryFile::Record(std::string_view from, std::string_view to, std::string_view text,
                                std::string_view date) {
    return MakeTag(kRecordKey,
                   MakeTag("OD", from) + MakeTag("PRO", to) + MakeTag("Text", text) + MakeTag("DATUM", date));
}

HistoryFile::Read HistoryFile::ReadFile() const {
    bool exists = false;
    bool readable = false;
    const std::string data = Slurp(path_, exists, readable);
    Read read;
    // A file that is there but cannot be read is kept like a damaged one.
    read.damaged = exists && !readable;
    if (!readable || data.empty()) return read;

    // The body as far as the file holds it; a foreign file is searched whole.
    std::string_view body = data;
    read.damaged = true;
    if (body.substr(0, kHeader.size()) == kHeader) {
        body.remove_prefix(std::min(body.size(), kHeader.size() + kLengthDigits));
        const std::string_view digits = std::string_view(data).substr(kHeader.size(), kLengthDigits);
        const bool number = digits.size() == kLengthDigits &&
                            digits.find_first_not_of("0123456789") == std::string_view::npos;
        const std::size_t length = number ? static_cast<std::size_t>(ToNumber(digits)) : body.size();
        read.damaged = !number || length > body.size();
        body = body.substr(0, length);
    }

    const std::string upper = UpperCp1250(body);
    const std::string opening = "<" + UpperCp1250(kStoredKey) + ">";
    const std::size_t open = upper.find(opening);
    std::string_view value;
    if (open != std::string::npos) {
        const std::size_t from = open + opening.size();
        const std::size_t close = upper.find("</" + UpperCp1250(kStoredKey) + ">", from);
        if (close == std::string::npos) read.damaged = true;
        value = body.substr(from, close == std::string::npos ? std::string_view::npos : close - from);
    } else if (read.damaged) {
        value = body;
    }
    read.value = DbUnescape(value);
    if (read.damaged) {
        // Only whole records survive in what is written back.
        std::string whole;
        EachRecord(read.value, [&whole](std::string_view record) {
            whole += MakeTag(kRecordKey, record);
            return true;
        });
        read.value = std::move(whole);
    }
    return read;
}

std::string HistoryFile::Value() const {
    return ReadFile().value;
}

std::vector<HistoryEntry> HistoryFile::Load(std::size_t limit) const {
    std::vector<HistoryEntry> entries;
    const std::string value = Value();
    if (limit == 0) return entries;
    EachRecord(value, [&](std::string_view record) {
        if (record.empty()) return false;
        entries.push_back({GetTag(record, "OD", "[???]"), GetTag(record, "TEXT", "[bez textu]"),
                           GetTag(record, "DATUM", Utf8ToCp1250("[neznámo kdy]"))});
        return entries.size() < limit;
    });
    return entries;
}

std::error_code HistoryFile::Append(std::string_view record) const {
    Read read = ReadFile();
    if (read.damaged) {
        // What the damaged file held stays beside it, under a name of its own.
        std::string aside = path_ + ".bad";
        for (int n = 1; FileExists(aside) && n < 1000; ++n) aside = path_ + ".bad" + std::to_string(n);
        if (std::rename(path_.c_str(), aside.c_str()) != 0) return {errno, std::generic_category()};
    }
    std::string value = std::move(read.value);
    value += record;
    if (value.size() > kKeep) value.erase(0, value.size() - kKeep);
    // A store of its own: the file is read afresh for every record, so two
    // windows that share a file (partners "Eva" and "eva") never undo each
    // other's records.
    DbStore store(path_);
    return store.DbWrite(kValueKey, value, path_);
}

}  // namespace dorva
