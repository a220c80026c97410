#pragma once
// The private-message history of one partner: a DbFile under the signed-in
// user's data folder, "historie/zpravy/" + the partner's encoded, lower-cased
// name + ".ddb", whose key "History" holds a run of message records, oldest
// first, of which only the last 2048 characters are kept.
//
// A damaged file (cut short, a foreign header) still yields the whole
// records it holds, and is moved aside, never overwritten, before the next
// record is written: what it held stays on the disk.

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace dorva {

// The history file of `partner` under the user's data folder. The encoding
// turns "/", "\" and "." into percent codes, so every name stays a single
// file name inside the folder.
std::string HistoryFilePath(std::string_view userDataFolder, std::string_view partner);
// The folder that holds every partner's history.
std::string HistoryFolder(std::string_view userDataFolder);

// One record as it is shown, with the readers' stand-ins for missing parts.
struct HistoryEntry {
    std::string from;  // "[???]" when missing
    std::string text;  // "[bez textu]"
    std::string date;  // "[neznámo kdy]"
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

class HistoryFile {
public:
    // The most characters the history value keeps.
    static constexpr std::size_t kKeep = 2048;

    explicit HistoryFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // The value of "History" as far as it can be read; empty for a missing file.
    std::string Value() const;
    // The oldest `limit` whole records of the value.
    std::vector<HistoryEntry> Load(std::size_t limit) const;
    // Appends one record (made by Record) and keeps the last kKeep
    // characters. The folder must exist.
    [[nodiscard]] std::error_code Append(std::string_view record) const;

    static std::string Record(std::string_view from, std::string_view to, std::string_view text,
                              std::string_view date);

private:
    struct Read {
        std::string value;
        bool damaged = false;  // the file exists but is not a whole DbFile
    };
    Read ReadFile() const;

    std::string path_;
};

}  // namespace dorva
