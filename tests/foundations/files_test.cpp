/*
 * Checks the file and text helpers in foundations/files.h: making folders, finding a header's
 * value, copying files, and two kinds of URL escaping. Each test builds its inputs in a scratch
 * TempDir with TempDir::Write. It then judges a helper only by what lands on disk (read back with
 * TempDir::Read, stat or std::filesystem) or by the string the helper returns.
 */
#include "foundations/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundations/windows1250.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

using test::TempDir;

// The path mixes a slash with a backslash and is wrapped in spaces, so finding a/b/c afterwards
// shows that MakeFolder trims its argument and treats both separators alike. The last three calls
// make no check: an existing folder, a regular file blocking the path, and an empty name must only
// return normally.
TEST(MakeFolder, CreatesEveryMissingLevelAndKeepsQuiet) {
    TempDir dir;
    const std::string deep = dir.Path() + "/a/b\\c";
    MakeFolder("  " + deep + "  ");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/a/b/c"));
    MakeFolder(dir.Path());  // exists already
    TempDir::Write(dir.File("f"), "x");
    MakeFolder(dir.File("f") + "/sub");  // a file in the way
    MakeFolder("");
}

// Names match without regard to case, but the value keeps its own case. The first matching line
// wins, so X-A gives 1 and not 2. A line with no space after the colon does not count as a match,
// so the default comes back even though the name is there.
TEST(HeaderValue, FindsTheFirstLineByNameWithoutCase) {
    const std::string block = "HTTP/1.1 200 OK\r\nContent-Length: 1234\r\nX-A: 1\r\nx-a: 2";
    EXPECT_EQ(HeaderValue(block, "Content-length", "-"), "1234");
    EXPECT_EQ(HeaderValue(block, "x-a", "-"), "1");
    EXPECT_EQ(HeaderValue(block, "Server", "-"), "-");
    EXPECT_EQ(HeaderValue("Content-length:1234", "Content-length", "-"), "-");
    EXPECT_EQ(HeaderValue("Content-Type: Text/Plain", "content-type", "-"), "Text/Plain");
    EXPECT_EQ(HeaderValue("", "A", "-"), "-");
}

// Every byte is i*7 + i/256, so each depends on its position and a shifted or repeated stretch
// would show. The destination starts 50000 bytes long, longer than any source, so a copy that
// wrote over the old file without shortening it would leave a tail and fail the comparison.
TEST(CopyFile, CopiesExactlyAcrossBlockEdges) {
    TempDir dir;
    for (const std::size_t size : {0u, 20000u, 20001u, 45000u}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
        TempDir::Write(dir.File("src"), bytes);
        TempDir::Write(dir.File("dst"), std::string(50000, 'x'));  // longer: replaced, not overwritten
        // CopyFile returns false when the copy succeeds. The size is streamed into the message to
        // tell which round failed.
        ASSERT_FALSE(CopyFile(dir.File("src"), dir.File("dst"))) << size;
        EXPECT_EQ(TempDir::Read(dir.File("dst")), bytes) << size;
    }
}

// A source set to 0755 must give a copy with the owner-execute bit set. A missing source and a
// destination inside a folder that does not exist must both return true, which is CopyFile's
// failure value.
TEST(CopyFile, KeepsTheExecuteBitAndReportsFailures) {
    TempDir dir;
    TempDir::Write(dir.File("prog"), "#!");
    ::chmod(dir.File("prog").c_str(), 0755);
    ASSERT_FALSE(CopyFile(dir.File("prog"), dir.File("copy")));
    // The stat buffer is zero-initialised, so a failed stat cannot leave stray mode bits for the
    // check below.
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("copy").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);

    EXPECT_TRUE(CopyFile(dir.File("missing"), dir.File("x")));
    EXPECT_TRUE(CopyFile(dir.File("prog"), dir.Path() + "/no/such/folder/x"));
}

// Only a fixed set of characters is escaped: the listed ASCII punctuation (including - and .), CR
// and LF, and the Czech letters in their Windows-1250 bytes. Letters, digits, space and underscore
// pass through, and a Windows-1250 letter outside the set, such as ä, stays a raw byte.
TEST(UrlEncode, ReplacesOnlyTheListedCharacters) {
    EXPECT_EQ(UrlEncode(Utf8ToCp1250("hráč.1")), "hr%E1%E8%2E1");
    EXPECT_EQ(UrlEncode("Eva Nova_2"), "Eva Nova_2");
    EXPECT_EQ(UrlEncode("%&<>?\"'=+-:;./\\#\r\n"), "%25%26%3C%3E%3F%22%27%3D%2B%2D%3A%3B%2E%2F%5C%23%0D%0A");
    EXPECT_EQ(UrlEncode(Utf8ToCp1250("ěščřžýáíéůúóťňď´ˇĚŠČŘŽÝÁÍÉŮÚÓŤŇĎ")),
              "%EC%9A%E8%F8%9E%FD%E1%ED%E9%F9%FA%F3%9D%F2%EF%B4%A1"
              "%CC%8A%C8%D8%8E%DD%C1%CD%C9%D9%DA%D3%8D%D2%CF");
    EXPECT_EQ(UrlEncode(Utf8ToCp1250("ä")), Utf8ToCp1250("ä"));  // not on the list
}

// Unlike UrlEncode, PercentEncode escapes every byte except letters, digits and - . _ ~. The
// find_first_not_of check proves this over all 256 byte values, and decoding the result must give
// the same 256 bytes back.
TEST(PercentCodes, EncodeEveryByteButUnreservedAndDecodeBack) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    const std::string encoded = PercentEncode(all);
    EXPECT_EQ(
        encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
        std::string::npos);
    EXPECT_EQ(PercentEncode("<CO>A&B</CO>"), "%3CCO%3EA%26B%3C%2FCO%3E");
    std::string decoded;
    ASSERT_TRUE(PercentDecode(encoded, decoded));
    EXPECT_EQ(decoded, all);
    // PercentDecode keeps + as a plus rather than turning it into a space, and it accepts
    // lower-case hex. It fails on a % that lacks two hex digits after it, whether because the
    // string ends or because a non-hex character follows.
    ASSERT_TRUE(PercentDecode("a+b%2b%e8", decoded));
    EXPECT_EQ(decoded, "a+b+\xE8");
    for (const char* bad : {"%", "%4", "%G0", "ab%0"}) EXPECT_FALSE(PercentDecode(bad, decoded)) << bad;
}

}  // namespace
}  // namespace dorva
