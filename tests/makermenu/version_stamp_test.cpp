// Finding the version stamp in a program file: by reading, within bounds.

#include "foundations/version_stamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "tests/makermenu/stamped_program.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

using test::TempDir;

void ExpectVersion(const std::optional<FileVersion>& version, const char* id, int major, int minor,
                   int revision) {
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->id, id);
    EXPECT_EQ(version->major, major);
    EXPECT_EQ(version->minor, minor);
    EXPECT_EQ(version->revision, revision);
}

TEST(VersionStamp, IsFoundPastTagsThatBeginNoStamp) {
    const auto stamp = MakeVersionStamp("DORVALKY_ONLINE", 2, 4, 3);
    const std::string tag(kVersionStampTag);
    // The reader's own tag, a tag with too few digits, one with a bad
    // identifier, one cut off at the end of a block of text.
    const std::string bytes = tag + std::string(1, '\0') + tag + "0002000400:X" + std::string(1, '\0') + tag +
                              "000200040003:bad id" + std::string(1, '\0') +
                              std::string(stamp.data(), stamp.size());
    ExpectVersion(FindVersionStamp(bytes), "DORVALKY_ONLINE", 2, 4, 3);
    EXPECT_FALSE(FindVersionStamp(tag + "000200040003:NO_END").has_value());
    EXPECT_FALSE(FindVersionStamp(tag + "000200040003:" + std::string(1, '\0')).has_value());
}

TEST(VersionStamp, IsReadFromAFileWhereverItLies) {
    TempDir dir;
    // Right at the start, across the boundary of the reader's blocks, far in.
    for (const std::size_t at : {std::size_t{0}, std::size_t{65536 - 20}, std::size_t{3u << 20}}) {
        SCOPED_TRACE(at);
        TempDir::Write(dir.File("prg"), test::StampedProgram(12, 345, 6789, at));
        ExpectVersion(ReadFileVersion(dir.File("prg")), "HRA", 12, 345, 6789);
    }
}

TEST(VersionStamp, ReadsOnlyRegularFilesAndOnlySoFar) {
    TempDir dir;
    EXPECT_FALSE(ReadFileVersion(dir.File("missing")).has_value());
    EXPECT_FALSE(ReadFileVersion(dir.Path()).has_value());
    EXPECT_FALSE(ReadFileVersion("").has_value());
    TempDir::Write(dir.File("plain"), std::string(10000, 'a'));
    EXPECT_FALSE(ReadFileVersion(dir.File("plain")).has_value());

    // A pipe nobody writes would hold the reader forever.
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileVersion(dir.File("pipe")).has_value());

    // A stamp beyond the bound is not looked for (the file is sparse).
    const std::string far = dir.File("far");
    {
        std::ofstream out(far, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(kVersionScanLimit));
        const std::string stamp = test::StampedProgram(1, 0, 0, 0);
        out.write(stamp.data(), static_cast<std::streamsize>(stamp.size()));
    }
    EXPECT_FALSE(ReadFileVersion(far).has_value());
}

}  // namespace
}  // namespace dorva
