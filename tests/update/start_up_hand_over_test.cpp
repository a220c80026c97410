// What a normal start does with the files of an update in the program folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "foundations/helpers.h"
#include "tests/update/update_rig.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One UpdateRig per test; its temporary folder stands as the program folder, and the helpers turn
// handover names into paths inside it.
class StartUpHandOverTest : public ::testing::Test {
protected:
    std::string File(std::string_view name) const { return rig.folder.File(std::string(name)); }
    bool Exists(std::string_view name) const { return FileExists(File(name)); }
    // The default one-byte content is enough where a test checks only whether a file is there.
    void Put(std::string_view name, const std::string& bytes = "x") { TempDir::Write(File(name), bytes); }

    // A download as a completed one leaves it: the package and its record.
    void Downloaded(const std::string& package, const std::string& length, const std::string& signature) {
        Put(handover::kDownload, package);
        // A false result counts as success here; stopping on failure keeps StartUpHandOver from
        // running on a half-written record.
        ASSERT_FALSE(rig.settings.DbWriteMany(
            {{handover::kLength, length}, {handover::kSignature, signature}}, File(handover::kRecord)));
    }

    UpdateRig rig;
    // 5000 bytes, so the record's length "5000" matches the file; the incomplete cases below break
    // exactly this match.
    const std::string package = std::string(5000, 'p');
};

// With no download waiting, the start removes what a finished install leaves and moves the new
// updater onto the updater program's name; it returns false and starts nothing, so the log stays
// empty.
TEST_F(StartUpHandOverTest, ClearsAFinishedUpdateAndInstallsTheNewUpdater) {
    Put(handover::kPackage);
    Put(handover::kServedName);
    Put(handover::kBackup);
    Put(handover::kUpdaterProgram, "old updater");
    Put(handover::kNewUpdater, "new updater");

    EXPECT_FALSE(rig.download.StartUpHandOver());

    EXPECT_FALSE(Exists(handover::kPackage));
    EXPECT_FALSE(Exists(handover::kServedName));
    EXPECT_FALSE(Exists(handover::kBackup));
    EXPECT_FALSE(Exists(handover::kNewUpdater));
    EXPECT_EQ(TempDir::Read(File(handover::kUpdaterProgram)), "new updater");
    EXPECT_THAT(rig.log.entries, IsEmpty());
}

// A matching length and a signature of exactly these bytes let the hand-over go on: the download
// takes the package name, the updater is started hidden with /n, and true tells the caller to end
// this start.
TEST_F(StartUpHandOverTest, AVerifiedDownloadGoesToTheUpdater) {
    Downloaded(package, "5000", rig.key.SignHex(package));

    EXPECT_TRUE(rig.download.StartUpHandOver());

    EXPECT_FALSE(Exists(handover::kDownload));
    EXPECT_EQ(TempDir::Read(File(handover::kPackage)), package);
    EXPECT_THAT(rig.log.entries, ElementsAre("StartProgram:updater /n:hidden"));
    // The record stays: the updater checks the package again.
    EXPECT_EQ(rig.Record(handover::kLength), "5000");
}

// Downloads that did not finish stay for the next download to replace.
TEST_F(StartUpHandOverTest, AnIncompleteDownloadStartsNormallyAndStays) {
    struct Case {
        const char* what;
        std::string length;  // empty: no record at all
    };
    // Three mismatches: no record file, a length of 0, and a length one byte short of the
    // 5000-byte file. Each case builds its own rig so no file carries over into the next.
    for (const Case& c : {Case{"no update.dat", ""}, Case{"LENGTH 0", "0"}, Case{"another size", "4999"}}) {
        UpdateRig rig;
        TempDir::Write(rig.folder.File(std::string(handover::kDownload)), package);
        // An empty length means no record is written at all.
        if (!c.length.empty()) {
            ASSERT_FALSE(rig.settings.DbWrite(handover::kLength, c.length,
                                              rig.folder.File(std::string(handover::kRecord))));
        }
        EXPECT_FALSE(rig.download.StartUpHandOver()) << c.what;
        EXPECT_TRUE(FileExists(rig.folder.File(std::string(handover::kDownload)))) << c.what;
        EXPECT_THAT(rig.log.entries, IsEmpty()) << c.what;
        EXPECT_THAT(rig.errors, IsEmpty()) << c.what;
    }
}

// The length is right but the signature covers other bytes, so the download is deleted, no package
// is made, nothing is started and exactly one error is shown.
TEST_F(StartUpHandOverTest, ADownloadWhoseSignatureFailsIsDeleted) {
    Downloaded(package, "5000", rig.key.SignHex("another package"));

    EXPECT_FALSE(rig.download.StartUpHandOver());

    EXPECT_FALSE(Exists(handover::kDownload));
    EXPECT_FALSE(Exists(handover::kPackage));
    EXPECT_THAT(rig.log.entries, IsEmpty());
    EXPECT_THAT(rig.errors,
                ElementsAre(QStringLiteral("Stažená aktualizace neprošla kontrolou podpisu, byla smazána.")));
}

// The updater fails to start, so the download keeps its own name, no package remains, and one
// error is reported; the next start can try again.
TEST_F(StartUpHandOverTest, AnUpdaterThatWillNotStartLeavesTheDownloadForTheNextStart) {
    Downloaded(package, "5000", rig.key.SignHex(package));
    rig.process.startSucceeds = false;

    EXPECT_FALSE(rig.download.StartUpHandOver());

    EXPECT_EQ(TempDir::Read(File(handover::kDownload)), package);
    EXPECT_FALSE(Exists(handover::kPackage));
    EXPECT_EQ(rig.errors.size(), 1u);
}

// The failed rename stops the hand-over before the updater starts, so the log is empty and the
// download stays.
TEST_F(StartUpHandOverTest, ADownloadThatCannotBeRenamedIsNotHandedOver) {
    Downloaded(package, "5000", rig.key.SignHex(package));
    // A folder in the package's place: the rename fails as in a folder the
    // user cannot write (the tests may run as root, who can write anywhere).
    std::filesystem::create_directories(File(handover::kPackage) + "/inside");

    EXPECT_FALSE(rig.download.StartUpHandOver());

    EXPECT_EQ(TempDir::Read(File(handover::kDownload)), package);
    EXPECT_THAT(rig.log.entries, IsEmpty());
    EXPECT_THAT(
        rig.errors,
        ElementsAre(QStringLiteral("Aktualizaci nelze nainstalovat, do složky programu nelze zapisovat.")));
}

}  // namespace
}  // namespace dorva::test
