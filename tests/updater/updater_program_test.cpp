// The real updater in a temporary program folder with stand-in programs that
// note their start: which program it started, with which arguments, and what
// it left in the folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/updater/updater_process.h"

namespace dorva {
namespace {

using test::ProgramFolder;
using test::SigningKey;
using test::StandInClient;
using test::StandInPackage;
using test::WaitForStarts;

class UpdaterProgram : public ::testing::Test {
protected:
    UpdaterProgram() { folder_.Put("dorva", StandInClient(), 0755); }

    // This overload runs the updater with this test's own public key.
    std::vector<std::string> Run(const std::vector<std::string>& arguments) {
        return Run(arguments, key_.PublicHex());
    }
    std::vector<std::string> Run(const std::vector<std::string>& arguments, const std::string& publicKey) {
        EXPECT_EQ(test::RunUpdaterIn(folder_, arguments, publicKey, &errors_), 0);
        return WaitForStarts(folder_);
    }
    std::string Line(const std::string& start) const { return start + " in " + folder_.Path(); }

    // The old client started normally, the package gone, no backup made.
    void ExpectRefused(const std::vector<std::string>& started) {
        // There must be exactly one start: the client, with no arguments, in the program folder.
        EXPECT_EQ(started, std::vector<std::string>{Line("dorva ")}) << errors_;
        EXPECT_EQ(folder_.Read("dorva"), StandInClient());
        // A refusal leaves neither package name in the folder, and the missing dorva.old shows
        // that no backup was made.
        EXPECT_FALSE(folder_.Exists("updated.tmp"));
        EXPECT_FALSE(folder_.Exists("update.tmp"));
        EXPECT_FALSE(folder_.Exists("dorva.old"));
    }

    ProgramFolder folder_;
    SigningKey key_;
    std::string errors_;
};

// Each of these command lines differs from the single argument "/n" by its case, an extra
// argument, a trailing space, the missing slash or an empty first argument, and each must restart
// the client with "/n".
TEST_F(UpdaterProgram, AnythingButExactlySlashNRestartsTheClientInUpdateMode) {
    const std::vector<std::vector<std::string>> commandLines = {{},      {"/N"}, {"/n", "x"},
                                                                {"/n "}, {"n"},  {"", "/n"}};
    for (const auto& arguments : commandLines) {
        // Each case gets a new folder so that one case's "started" lines do not reach the next.
        ProgramFolder folder;
        folder.Put("dorva", StandInClient(), 0755);
        folder.PutSignedPackage("updated.tmp", StandInPackage(), key_);
        EXPECT_EQ(test::RunUpdaterIn(folder, arguments, key_.PublicHex()), 0);
        EXPECT_EQ(WaitForStarts(folder), std::vector<std::string>{"dorva /n in " + folder.Path()})
            << ::testing::PrintToString(arguments);
        // The package waits untouched for the client's download to finish.
        EXPECT_EQ(folder.Read("updated.tmp"), StandInPackage());
        EXPECT_EQ(folder.Read("dorva"), StandInClient());
    }
}

TEST_F(UpdaterProgram, NoPackageAtAllStartsTheClient) {
    ExpectRefused(Run({"/n"}));
}

TEST_F(UpdaterProgram, AMissingRecordMeansNoLengthAndThePackageIsDiscarded) {
    folder_.Put("updated.tmp", StandInPackage());
    ExpectRefused(Run({"/n"}));
    // updater.ddb must exist after the run although the test never writes it.
    EXPECT_TRUE(folder_.Exists("updater.ddb"));
}

TEST_F(UpdaterProgram, AForeignRecordIsNoRecord) {
    folder_.Put("updated.tmp", StandInPackage());
    // A plain-text update.dat is not in the store format that WriteRecord produces, so it counts
    // as no record even though it names the right length.
    folder_.Put("update.dat", "LENGTH=" + std::to_string(StandInPackage().size()) + "\n");
    ExpectRefused(Run({"/n"}));
}

TEST_F(UpdaterProgram, APackageOfAnotherSizeIsDiscarded) {
    const std::string package = StandInPackage();
    // The cases are one byte short, one byte over, zero and non-numeric, each with a signature
    // that is good for the package, so only the length can cause the refusal.
    for (const std::string& length : {std::to_string(package.size() - 1), std::to_string(package.size() + 1),
                                      std::string("0"), std::string("abc")}) {
        folder_.Put("updated.tmp", package);
        folder_.WriteRecord(length, key_.SignHex(package));
        ExpectRefused(Run({"/n"}));
        ::unlink(folder_.File("started").c_str());
    }
}

TEST_F(UpdaterProgram, AGoodPackageRunsInThePlaceOfTheClient) {
    // Each package name is tried in a folder of its own; afterwards only updated.tmp remains, and
    // the package is started from there.
    for (const char* name : {"updated.tmp", "update.tmp"}) {
        ProgramFolder folder;
        folder.Put("dorva", StandInClient(), 0755);
        // A stale update.exe is placed too, and it must be gone after a run from update.tmp.
        folder.Put("update.exe", "stale");
        folder.PutSignedPackage(name, StandInPackage(), key_);  // without its execute bit

        EXPECT_EQ(test::RunUpdaterIn(folder, {"/n"}, key_.PublicHex(), &errors_), 0);
        // Started with no arguments, in the program folder, after "dorva" was deleted.
        EXPECT_EQ(WaitForStarts(folder), std::vector<std::string>{"package  dorva gone in " + folder.Path()})
            << name << errors_;
        // The old client is kept as dorva.old with its content and its execute bit.
        EXPECT_EQ(folder.Read("dorva.old"), StandInClient());
        EXPECT_EQ(::access(folder.File("dorva.old").c_str(), X_OK), 0);
        EXPECT_FALSE(folder.Exists("dorva"));
        EXPECT_TRUE(folder.Exists("updated.tmp"));
        EXPECT_FALSE(folder.Exists("update.tmp"));
        if (std::string(name) == "update.tmp") {
            EXPECT_FALSE(folder.Exists("update.exe"));
        }
    }
}

// Each bad signature comes with the right length, so the signature alone must cause the refusal,
// and standard error must say "package refused".
TEST_F(UpdaterProgram, APackageWithoutAValidSignatureIsDiscarded) {
    const std::string package = StandInPackage();
    const std::string length = std::to_string(package.size());
    const SigningKey stranger;
    const std::string good = key_.SignHex(package);
    const std::vector<std::pair<const char*, std::string>> signatures = {
        {"another key's", stranger.SignHex(package)},
        {"of other bytes", key_.SignHex(package + " ")},
        {"missing", ""},
        {"cut short", good.substr(0, 100)},
        {"not hex", std::string(128, 'x')},
    };
    for (const auto& [what, signature] : signatures) {
        folder_.Put("updated.tmp", package);
        folder_.WriteRecord(length, signature);
        ExpectRefused(Run({"/n"}));
        EXPECT_NE(errors_.find("package refused"), std::string::npos) << what;
        ::unlink(folder_.File("started").c_str());
    }
}

TEST_F(UpdaterProgram, WithoutAPublicKeyNoPackageEverRuns) {
    folder_.PutSignedPackage("updated.tmp", StandInPackage(), key_);
    // An empty variable leaves the key built in, which is not this test's key.
    ExpectRefused(Run({"/n"}, ""));
    // "no public key" can be expected only when the build has no key built in; otherwise the
    // built-in key is used and the package is refused for its signature.
    if (std::string_view(DORVA_UPDATER_BUILT_IN_KEY).empty()) {
        EXPECT_NE(errors_.find("no public key"), std::string::npos) << errors_;
    }
}

TEST_F(UpdaterProgram, APackageThatCannotStartGivesTheClientBack) {
    // Signed and of the right size, but no format the system can run.
    folder_.PutSignedPackage("updated.tmp", "this is no program\n", key_);
    const std::vector<std::string> started = Run({"/n"});
    // When the package cannot start, the client comes back with its content and its execute bit,
    // and no dorva.old is left behind.
    EXPECT_EQ(started, std::vector<std::string>{Line("dorva ")}) << errors_;
    EXPECT_EQ(folder_.Read("dorva"), StandInClient());
    EXPECT_EQ(::access(folder_.File("dorva").c_str(), X_OK), 0);
    EXPECT_FALSE(folder_.Exists("dorva.old"));
}

// A folder the user cannot write: the updater cannot back up nor delete the
// client, and waiting would not help.
TEST_F(UpdaterProgram, AFolderThatCannotBeWrittenKeepsTheClientAndStartsIt) {
    std::vector<std::string> launcher;
    // For root the folder's mode would not stop writes, so the updater runs through setpriv under
    // another user and group with no supplementary groups.
    if (::geteuid() == 0) launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    test::TempDir marker;  // where the stand-in can note its start
    ::chmod(marker.Path().c_str(), 0777);
    // The client notes its start in the marker folder, because the program folder becomes
    // read-only.
    folder_.Put("dorva", StandInClient(marker.Path()), 0755);
    folder_.PutSignedPackage("updated.tmp", StandInPackage(), key_);
    ::chmod(folder_.File("update.dat").c_str(), 0644);
    // The updater is copied in before the folder is made read-only; otherwise RunUpdaterIn would
    // try to copy it into a folder it cannot write.
    test::PutUpdater(folder_);
    ::chmod(folder_.Path().c_str(), 0555);
    EXPECT_EQ(test::RunUpdaterIn(folder_, {"/n"}, key_.PublicHex(), &errors_, launcher), 0);
    // The client starts with no arguments from the program folder, unchanged and with no backup.
    EXPECT_EQ(WaitForStarts(marker.Path()), std::vector<std::string>{Line("dorva ")}) << errors_;
    EXPECT_EQ(folder_.Read("dorva"), StandInClient(marker.Path()));
    EXPECT_FALSE(folder_.Exists("dorva.old"));
    ::chmod(folder_.Path().c_str(), 0700);
}

}  // namespace
}  // namespace dorva
