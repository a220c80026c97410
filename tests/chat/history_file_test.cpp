/*
 * Tests HistoryFile, which keeps a conversation's records as the "History" value of a DbStore
 * file, one file per partner. The tests cover how a partner's name becomes a file name, loading at
 * most a given number of records, and trimming the stored value to the last kKeep characters. They
 * also check the default texts used for missing fields and how damaged files are read and then
 * copied to a ".bad" file. Every fixture test gets its own temporary folder with the history
 * folder made in advance; file points at partner "eva".
 */
#include "chat/history_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundations/db_file.h"
#include "foundations/files.h"
#include "foundations/helpers.h"
#include "foundations/windows1250.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

namespace fs = std::filesystem;

// The text and time carry n, so Numbered(5) has text "zprava 5" and time "1.1. 12:5"; records for
// n of 10 and above are one character longer.
std::string Numbered(int n) {
    return HistoryFile::Record("eva", "jan", "zprava " + std::to_string(n), "1.1. 12:" + std::to_string(n));
}

class HistoryFileTest : public ::testing::Test {
protected:
    HistoryFileTest() { MakeFolder(HistoryFolder(dir.Path())); }

    // Writes the history value as the client's store writes it.
    void Store(const std::string& value) {
        // The value goes under the key "History" through a DbStore of its own. A failed ASSERT
        // here only leaves Store, not the test.
        DbStore store(path);
        ASSERT_FALSE(store.DbWrite("History", value, path));
    }
    // Only the text field of each loaded entry is kept, in file order, at most limit of them.
    std::vector<std::string> Texts(std::size_t limit = 100) const {
        std::vector<std::string> texts;
        for (const HistoryEntry& entry : file.Load(limit)) texts.push_back(entry.text);
        return texts;
    }

    test::TempDir dir;
    // Declared after dir so that dir.Path() is ready, and before file, which is built from it.
    std::string path = HistoryFilePath(dir.Path(), "eva");
    HistoryFile file{path};
};

TEST(HistoryFilePath, EncodedLowerCasedNameInsideTheHistoryFolder) {
    // ASCII letters are lower-cased, while dots and bytes outside ASCII become '%' and two
    // lower-case hex digits.
    EXPECT_EQ(HistoryFilePath("/data/jan", "Zeda.Dizar"), "/data/jan/historie/zpravy/zeda%2edizar.ddb");
    EXPECT_EQ(HistoryFilePath("/data/jan", Utf8ToCp1250("Čeněk")), "/data/jan/historie/zpravy/%c8en%eck.ddb");
    // Each of these names, the empty one included, must give a file directly inside the history
    // folder, with no '/', no NUL, and not named "..".
    for (const std::string& name :
         std::vector<std::string>{"..", ".", "../../etc/passwd", "a/b", "a\\b", std::string("a\0b", 3), ""}) {
        const fs::path file = HistoryFilePath("/data/jan", name);
        EXPECT_EQ(file.parent_path(), fs::path("/data/jan/historie/zpravy")) << name;
        EXPECT_EQ(file.filename().string().find('/'), std::string::npos) << name;
        EXPECT_NE(file.filename(), "..") << name;
        EXPECT_EQ(file.string().find('\0'), std::string::npos) << name;
    }
    EXPECT_NE(HistoryFilePath("/d", "Eva"), HistoryFilePath("/d", "Zeda"));
    EXPECT_EQ(HistoryFilePath("/d", "Eva"), HistoryFilePath("/d", "eva")) << "one file for Eva and eva";
}

TEST_F(HistoryFileTest, AMissingFileHasNoHistoryAndIsNotCreatedByReading) {
    EXPECT_TRUE(file.Load(20).empty());
    EXPECT_FALSE(FileExists(path));
}

// Loading with limit 20 returns the first twenty records of the value, 1 to 20, not the newest
// ones.
TEST_F(HistoryFileTest, TwentyFiveRecordsShowTheTwentyOldest) {
    std::string value;
    for (int n = 1; n <= 25; ++n) value += Numbered(n);
    Store(value);
    const std::vector<std::string> texts = Texts(20);
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts.front(), "zprava 1");
    EXPECT_EQ(texts.back(), "zprava 20");
}

TEST_F(HistoryFileTest, KeepsTheLast2048CharactersAndHidesTheCutRecord) {
    // 2040 characters of records, the oldest long enough for the cut to
    // fall inside it; then one more record.
    std::string rest;
    // The loop takes records 2, 3, ... while two copies of Numbered(1) still fit within 2040.
    // Record 1 is then padded so the whole value is exactly 2040 characters, and record 1 is long
    // enough that a cut at the front falls inside it.
    for (int n = 2; rest.size() + Numbered(n).size() + 2 * Numbered(1).size() <= 2040; ++n)
        rest += Numbered(n);
    const std::string padding(2040 - rest.size() - Numbered(1).size(), 'x');
    const std::string value = HistoryFile::Record("eva", "jan", "zprava 1" + padding, "1.1. 12:1") + rest;
    ASSERT_EQ(value.size(), 2040u);
    Store(value);
    const std::vector<std::string> before = Texts();
    ASSERT_FALSE(file.Append(Numbered(99)));

    const std::string kept = file.Value();
    EXPECT_EQ(kept.size(), HistoryFile::kKeep);
    // After the append the value is 2040 plus the length of record 99, and only its last 2048
    // characters are kept, so the front of the padded record 1 is dropped.
    EXPECT_EQ(kept, (value + Numbered(99)).substr(value.size() + Numbered(99).size() - 2048));
    const std::vector<std::string> after = Texts();
    // The partial record 1 is no longer shown, and the count stays equal because record 99 took
    // its place.
    ASSERT_EQ(after.size(), before.size()) << "the oldest record is cut, the new one added";
    EXPECT_EQ(after.front(), before[1]);
    EXPECT_EQ(after.back(), "zprava 99");
}

// The first record lacks DATUM and the second lacks OD and TEXT; each missing field loads as the
// fixed Czech text asserted below.
TEST_F(HistoryFileTest, MissingPartsReadAsTheirStandIns) {
    Store(
        "<MSG<>?><OD>eva</OD><PRO>jan</PRO><TEXT>ahoj</TEXT></MSG<>?>"
        "<MSG<>?><DATUM>dnes</DATUM></MSG<>?>");
    const std::vector<HistoryEntry> entries = file.Load(20);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (HistoryEntry{"eva", "ahoj", Utf8ToCp1250("[neznámo kdy]")}));
    EXPECT_EQ(entries[1], (HistoryEntry{"[???]", "[bez textu]", "dnes"}));
}

TEST_F(HistoryFileTest, AppendCreatesTheFileAndKeepsOtherKeys) {
    ASSERT_FALSE(file.Append(Numbered(1)));
    DbStore store(path);
    // A second key written by another store between the appends must survive, so Append changes
    // only the history value.
    ASSERT_FALSE(store.DbWrite("Other", "x", path));
    ASSERT_FALSE(file.Append(Numbered(2)));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"zprava 1", "zprava 2"}));
    EXPECT_EQ(DbStore(path).DbRead("Other", "", path), "x");
}

// A file cut short, with foreign bytes, or not a DbFile at all: what can be
// read shows, and the next record never writes over what the file held.
TEST_F(HistoryFileTest, DamagedFilesLoadWhatTheyCanAndAreKeptAside) {
    std::string whole;
    for (int n = 1; n <= 3; ++n) whole += Numbered(n);
    Store(whole);
    const std::string good = test::TempDir::Read(path);

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> shown;
        bool aside;  // the file is damaged and must be kept
    };
    // When aside is true, the original bytes must reappear in path + ".bad" after the next append.
    const Case cases[] = {
        {"cut inside the third record",
         good.substr(0, good.find("zprava 3")),
         {"zprava 1", "zprava 2"},
         true},
        {"cut inside the header", good.substr(0, 15), {}, true},
        {"foreign bytes between records",
         good.substr(0, good.find("<MSG<>?>", 40)) + "\x81\xff\x01garbage" +
             good.substr(good.find("<MSG<>?>", 40)),
         {"zprava 1", "zprava 2", "zprava 3"},
         false},
        {"not a DbFile", std::string("\x89PNG\r\n\x1a\n\0\0binary", 16), {}, true},
        {"records without the file's frame", Numbered(7), {"zprava 7"}, true},
    };
    for (const Case& c : cases) {
        // The folder is made anew for each case so that a ".bad" file left by an earlier case
        // cannot satisfy a later check.
        fs::remove_all(HistoryFolder(dir.Path()));
        MakeFolder(HistoryFolder(dir.Path()));
        test::TempDir::Write(path, c.bytes);
        EXPECT_EQ(Texts(), c.shown) << c.what;

        // Every case must accept the append, and what was shown before stays shown ahead of the
        // new record.
        ASSERT_FALSE(file.Append(Numbered(50))) << c.what;
        std::vector<std::string> expected = c.shown;
        expected.push_back("zprava 50");
        EXPECT_EQ(Texts(), expected) << c.what;
        if (c.aside)
            EXPECT_EQ(test::TempDir::Read(path + ".bad"), c.bytes) << c.what << ": the old bytes stay aside";
        else
            EXPECT_FALSE(FileExists(path + ".bad")) << c.what;
    }
}

// Two appends to a file HistoryFile wrote itself leave no ".bad" file.
TEST_F(HistoryFileTest, ASoundFileIsWrittenInPlace) {
    ASSERT_FALSE(file.Append(Numbered(1)));
    ASSERT_FALSE(file.Append(Numbered(2)));
    EXPECT_FALSE(FileExists(path + ".bad"));
}

}  // namespace
}  // namespace dorva
