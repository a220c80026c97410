/*
 * Tests DbStore, a key-value file with a 22-byte header followed by a body of key elements plus a
 * name element. DbWrite, DbWriteMany and DbDelete return false on success and true on failure.
 * DbRead returns the given default for a missing or empty value. An optional file argument directs
 * each call to a file other than the store's own. A store caches what it read, so ReadFresh uses a
 * second store to see what is on disk; the tests pin the exact bytes, escaping, file modes, and
 * what survives failed writes.
 */
#include "foundations/db_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

using test::TempDir;

class DbFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string settings = dir.File("dorva.ddb");
    DbStore store{settings};

    // A second store reads what is on disk, not what the first one caches.
    std::string ReadFresh(std::string_view key, const std::string& file = {}) {
        DbStore fresh(settings);
        return fresh.DbRead(key, "<default>", file);
    }
};

TEST_F(DbFileTest, LayoutIsExactByteForByte) {
    ASSERT_FALSE(store.DbWrite("LENGTH", "1234"));
    // The key sits between newlines inside its tags, followed by the value and the closing tag.
    // The name element with an empty NME follows the first key.
    const std::string body = "<\nLENGTH\n>1234</\nLENGTH\n><\x0B><NME></NME></\x0B>";
    ASSERT_EQ(body.size(), 43u);
    // The header is the ten bytes "\x08XXXDBFILE" and the body length as twelve zero-padded
    // digits, here 43, so the file is 65 bytes.
    const std::string expected = std::string("\x08XXXDBFILE000000000043") + body;
    EXPECT_EQ(TempDir::Read(settings), expected);
    EXPECT_EQ(expected.size(), 65u);
}

TEST_F(DbFileTest, KeysCompareWithoutCaseAndKeepTheirPlace) {
    ASSERT_FALSE(store.DbWrite("width", "800"));
    ASSERT_FALSE(store.DbWrite("height", "600"));
    // Keys are stored upper-case, and a write with other casing replaces the value where the key
    // already stands.
    ASSERT_FALSE(store.DbWrite("WIDTH", "1024"));
    EXPECT_EQ(store.DbRead("WIDTH"), "1024");
    EXPECT_EQ(ReadFresh("Height"), "600");
    const std::string file = TempDir::Read(settings);
    EXPECT_LT(file.find("\nWIDTH\n"), file.find("\x0B>"));  // first key stands first, name element second
    EXPECT_LT(file.find("\x0B>"), file.find("\nHEIGHT\n"));
}

TEST_F(DbFileTest, SeveralKeysGoInOneWriteAndFailTogether) {
    ASSERT_FALSE(store.DbWrite("left", "15"));
    // The three keys are written together; on failure none is cached, which the read of "A" with
    // default "-" shows.
    ASSERT_FALSE(store.DbWriteMany({{"left", "150"}, {"top", "300"}, {"width", "12000"}}));
    EXPECT_EQ(ReadFresh("LEFT"), "150");
    EXPECT_EQ(ReadFresh("TOP"), "300");
    EXPECT_EQ(ReadFresh("WIDTH"), "12000");

    const std::string missing = dir.Path() + "/no/such/folder.ddb";
    EXPECT_TRUE(store.DbWriteMany({{"A", "1"}, {"B", "2"}}, missing));
    EXPECT_EQ(store.DbRead("A", "-", missing), "-");
}

TEST_F(DbFileTest, ValuesRoundTripExactly) {
    // Newlines, vertical tabs, text that looks like escapes, tags or a header, and a
    // 5000-character value must all come back byte for byte, both from the cache and from disk.
    const std::string values[] = {"line1\nline2\x0Bvt",
                                  "\x0B"
                                  "010 and \x0B"
                                  "011 and \x0B\x0B\n\n",
                                  "<U1><N>Eva</N></U1><MSG<>?>x</MSG<>?>",
                                  std::string("\x08XXXDBFILE000000000001", 22), std::string(5000, 'z')};
    int i = 0;
    for (const std::string& v : values) ASSERT_FALSE(store.DbWrite("K" + std::to_string(i++), v));
    i = 0;
    for (const std::string& v : values) {
        EXPECT_EQ(store.DbRead("K" + std::to_string(i), "<default>"), v);
        EXPECT_EQ(ReadFresh("K" + std::to_string(i)), v);
        ++i;
    }
    // Keys with the escape characters work as well.
    ASSERT_FALSE(store.DbWrite("a\nb\x0B", "v"));
    EXPECT_EQ(ReadFresh("A\nB\x0B"), "v");
}

TEST_F(DbFileTest, EmptyValueAndMissingKeyReadAsTheDefault) {
    // An empty value cannot be told apart from a missing one: both read as the default.
    ASSERT_FALSE(store.DbWrite("A", ""));
    EXPECT_EQ(store.DbRead("A", "dflt"), "dflt");
    EXPECT_EQ(store.DbRead("B", "dflt"), "dflt");
    ASSERT_FALSE(store.DbWrite("C", "1"));
    ASSERT_FALSE(store.DbDelete("C"));
    EXPECT_EQ(ReadFresh("C"), "<default>");
}

// The file is not truncated, so the old last 20 bytes stay; the reader goes by the header length
// and ignores them.
TEST_F(DbFileTest, ShorterRewriteKeepsTheFileSizeAndTheOldTail) {
    ASSERT_FALSE(store.DbWrite("LONG", std::string(300, 'a')));
    const auto before = TempDir::Read(settings);
    ASSERT_FALSE(store.DbWrite("LONG", "b"));
    const auto after = TempDir::Read(settings);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(after.size() - 20), before.substr(before.size() - 20));
    EXPECT_EQ(ReadFresh("LONG"), "b");
}

TEST_F(DbFileTest, MissingNamedFileReadsAsTheDefaultStore) {
    ASSERT_FALSE(store.DbWrite("USERNAME", "Eva"));
    // A file argument naming a missing file reads from the store's own file instead.
    EXPECT_EQ(store.DbRead("USERNAME", "", dir.File("nonexistent.ddb")), "Eva");
}

TEST_F(DbFileTest, ReadingAMissingStoreLeavesAnEmptyFile) {
    // Reading a store whose file is missing leaves an empty file behind.
    EXPECT_EQ(store.DbRead("X", "d"), "d");
    EXPECT_EQ(TempDir::Read(settings), "");
    EXPECT_TRUE(std::ifstream(settings).good());
}

TEST_F(DbFileTest, AlternatingFilesStayCorrect) {
    const std::string other = dir.File("users.dat");
    // Writes alternate between the two files, and each file keeps only its own keys despite the
    // cache.
    for (int i = 0; i < 5; ++i) {
        ASSERT_FALSE(store.DbWrite("N", "s" + std::to_string(i)));
        ASSERT_FALSE(store.DbWrite("N", "u" + std::to_string(i), other));
        ASSERT_FALSE(store.DbWrite("M" + std::to_string(i), "x", other));
    }
    EXPECT_EQ(ReadFresh("N"), "s4");
    EXPECT_EQ(ReadFresh("N", other), "u4");
    EXPECT_EQ(ReadFresh("M0", other), "x");
    EXPECT_EQ(ReadFresh("M0"), "<default>");
}

TEST_F(DbFileTest, ForeignFileReadsEmptyAndGetsAFreshHeader) {
    TempDir::Write(settings, "PK\x03\x04 something else entirely, long enough");
    EXPECT_EQ(store.DbRead("A", "d"), "d");
    ASSERT_FALSE(store.DbWrite("A", "1"));
    const std::string file = TempDir::Read(settings);
    // The new header gives a body of 30: 12 bytes for key A with value 1 and 18 for the name
    // element.
    EXPECT_EQ(file.substr(0, 22), "\x08XXXDBFILE000000000030");
    EXPECT_EQ(ReadFresh("A"), "1");
    // A header whose length runs past the end yields what is there.
    TempDir::Write(settings, std::string("\x08XXXDBFILE000000009999<\nA\n>2</\nA\n>", 35));
    EXPECT_EQ(ReadFresh("A"), "2");
}

TEST_F(DbFileTest, CreatedFilesAreForTheOwnerOnlyAndExistingModesStay) {
    ASSERT_FALSE(store.DbWrite("PASSWORD", "00006A"));
    struct stat st {};
    ASSERT_EQ(::stat(settings.c_str(), &st), 0);
    // A newly created file gets mode 0600; a later rewrite keeps the 0640 set by hand.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(settings.c_str(), 0640);
    ASSERT_FALSE(store.DbWrite("PASSWORD", "00006B"));
    ASSERT_EQ(::stat(settings.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DbFileTest, FailedWriteLeavesTheOldFileAndIsReported) {
    // A name so long that no temporary file fits beside it: the write fails
    // before anything reaches the real file, whoever runs the test.
    const std::string longName = dir.File(std::string(250, 'n'));
    DbStore longStore(longName);
    TempDir::Write(longName, "\x08XXXDBFILE000000000012<\nA\n>1</\nA\n>");
    const std::string before = TempDir::Read(longName);
    EXPECT_EQ(longStore.DbRead("A"), "1");
    // Both the write and the delete must report failure and leave the file's bytes as they were.
    EXPECT_TRUE(longStore.DbWrite("A", "2"));
    EXPECT_TRUE(longStore.DbDelete("A"));
    EXPECT_EQ(TempDir::Read(longName), before);
    EXPECT_EQ(longStore.DbRead("A"), "1");  // the unsaved value is not served from the cache

    EXPECT_TRUE(store.DbWrite("A", "1", dir.Path() + "/no/such/folder.ddb"));
    // The only entry left in the folder is the long-named file; no temporary file remains from
    // either failed write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

// DbEscape turns '\n' into "\x0B" "010" and '\x0B' into "\x0B" "011", and inputs that already look
// like escapes must still come back unchanged.
TEST(DbEscape, IsTheExactInverseOfDbUnescape) {
    const std::string texts[] = {"",
                                 "\n",
                                 "\x0B",
                                 "\x0B"
                                 "010",
                                 "\x0B"
                                 "011",
                                 "\x0B\n\x0B"
                                 "0",
                                 "a\x0B"
                                 "01"};
    for (const std::string& t : texts) EXPECT_EQ(DbUnescape(DbEscape(t)), t);
    EXPECT_EQ(DbEscape("\n\x0B"),
              "\x0B"
              "010\x0B"
              "011");
}

}  // namespace
}  // namespace dorva
