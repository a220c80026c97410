#pragma once
// DbFile: the local key-value file. Layout: the byte 8, "XXXDBFILE", the body
// length L as 12 decimal digits, a TagRecord body of L bytes, and whatever an
// earlier, longer body left behind (never read, never truncated).
//
// Each stored key is one element whose tag is LF + Escape(key) + LF; one more
// element, tag VT, holds "<NME></NME>". A DbStore owns the one-file cache:
// it keeps the body of the last file used and reads that file again only when
// another file was used in between or the cached body is blank.
//
// Writes never leave a half-written file: the whole new file goes to a
// temporary file in the same folder, is flushed, and is renamed over the old
// one. Files the store creates are readable and writable by their owner only.

#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

namespace dorva {

// Character 11 → 11 "011", then character 10 → 11 "010".
std::string DbEscape(std::string_view text);
// The exact inverse of DbEscape.
std::string DbUnescape(std::string_view text);

class DbStore {
public:
    // `defaultStore` is the path used when an operation names no file
    // (the program folder + the executable's base name + ".ddb").
    explicit DbStore(std::string defaultStore);

    const std::string& DefaultStorePath() const { return defaultStore_; }

    // The stored value, or `fallback` when the key is absent or empty. A
    // named file that does not exist reads as the default store.
    std::string DbRead(std::string_view key, std::string_view fallback = {},
                       const std::string& file = {});

    // Stores the value under the key (an empty file means the default store;
    // a named file is created when missing). On failure the file on disk is
    // as it was, the cache forgets it, and the error is returned.
    [[nodiscard]] std::error_code DbWrite(std::string_view key, std::string_view value,
                                          const std::string& file = {});

    // Stores several keys in one write of the file (each write is flushed to
    // the disk, so values that belong together go in one call). Failures as
    // for DbWrite: none of the values is stored.
    struct Entry {
        std::string_view key;
        std::string_view value;
    };
    [[nodiscard]] std::error_code DbWriteMany(std::initializer_list<Entry> entries,
                                              const std::string& file = {});

    // Removes the key; failures as for DbWrite.
    [[nodiscard]] std::error_code DbDelete(std::string_view key, const std::string& file = {});

private:
    void Choose(const std::string& path);
    void LoadIfBlank();
    std::error_code Store(std::string body);

    std::string defaultStore_;
    std::string cachedPath_;
    std::string cachedBody_;
};

}  // namespace dorva
