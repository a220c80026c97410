// A package made by scripts/make-package from a build, signed by
// `tracker sign` with a fresh key, installed by the real updater.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/tracker_process.h"
#include "tests/updater/updater_process.h"

namespace dorva {
namespace {

using test::ProgramFolder;
using test::RunToEnd;
using test::TempDir;

// Drops trailing whitespace, such as the newline that ends the key and signature files.
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Lays out a small build folder with a new client, a new updater and a sound, then makes a fresh
// key pair with the tracker's keygen.
class MadePackage : public ::testing::Test {
protected:
    MadePackage() {
        std::filesystem::create_directories(build_.File("bin/sounds"));
        // The new client script appends its arguments and working folder to "started" beside
        // itself, which WaitForStarts reads.
        Put(build_.File("bin/dorva"), newClient_);
        Put(build_.File("bin/updater"), "#!/bin/sh\necho new updater\n");
        TempDir::Write(build_.File("bin/sounds/na_tahu.wav"), std::string("RIFF\0\0\0\0WAVE", 12));
        EXPECT_EQ(RunToEnd({test::TrackerProgramPath(), "keygen", keys_.File("release.key")}), 0);
        publicKey_ = Trimmed(TempDir::Read(keys_.File("release.key.pub")));
    }

    static void Put(const std::string& path, const std::string& bytes) {
        TempDir::Write(path, bytes);
        // Executable, since the updater runs the client it installs.
        std::filesystem::permissions(path, std::filesystem::perms(0755));
    }

    // Makes the package; its path.
    std::string Make() {
        const std::string package = out_.File("update.exe");
        // The maker's error output goes to errors_, so a failure prints it and the first test can
        // search it for the key warning.
        EXPECT_EQ(RunToEnd({DORVA_MAKE_PACKAGE_PATH, "--bin", build_.File("bin"), "--tracker",
                            test::TrackerProgramPath(), keys_.File("release.key"), package},
                           {}, &errors_),
                  0)
            << errors_;
        return package;
    }

    // A client folder that has just downloaded `bytes` with this signature.
    void Downloaded(const std::string& bytes, const std::string& signature) {
        // The state a completed download leaves: the old client as "dorva", the bytes as
        // "update.tmp", and a record with their length and signature.
        folder_.Put("dorva", test::StandInClient(), 0755);
        folder_.Put("update.tmp", bytes);
        folder_.WriteRecord(std::to_string(bytes.size()), signature);
    }

    // The package unpacks into a folder of its own and removes it.
    void ExpectNothingLeftBehind() const {
        // rfind with position 0 matches only at the start, so any entry whose name begins with
        // ".update" counts as left behind.
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            EXPECT_NE(entry.path().filename().string().rfind(".update", 0), 0u)
                << "left behind: " << entry.path();
    }

    const std::string newClient_ =
        "#!/bin/sh\necho \"new dorva $* in $(pwd)\" >> \"$(dirname \"$0\")/started\"\n";
    TempDir build_, keys_, out_;
    ProgramFolder folder_;
    std::string publicKey_;
    std::string errors_;
};

// The updater, run with /n, should install all three files, keep the old client as dorva.old,
// start the new client once and leave no unpack folder behind.
TEST_F(MadePackage, InstallsTheNewClientUpdaterAndSoundsAndStartsTheNewClient) {
    const std::string package = Make();
    // The stand-ins were not built with the release key: the maker is told.
    EXPECT_NE(errors_.find("warning: dorva was not built with DORVA_UPDATE_PUBKEY=" + publicKey_),
              std::string::npos)
        << errors_;
    const std::string signature = Trimmed(TempDir::Read(package + ".sig"));
    // 128 hex characters in the trimmed .sig file.
    ASSERT_EQ(signature.size(), 128u);
    Downloaded(TempDir::Read(package), signature);

    EXPECT_EQ(test::RunUpdaterIn(folder_, {"/n"}, publicKey_, &errors_), 0);
    EXPECT_EQ(test::WaitForStarts(folder_), std::vector<std::string>{"new dorva  in " + folder_.Path()})
        << errors_;
    EXPECT_EQ(folder_.Read("dorva"), newClient_);
    EXPECT_EQ(folder_.Read("updater.new"), "#!/bin/sh\necho new updater\n");
    EXPECT_EQ(folder_.Read("sounds/na_tahu.wav"), std::string("RIFF\0\0\0\0WAVE", 12));
    EXPECT_EQ(folder_.Read("dorva.old"), test::StandInClient());
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
        EXPECT_NE(entry.path().filename().string().rfind(".update", 0), 0u)
            << "left behind: " << entry.path();
}

// Flipping one bit in the middle keeps the length but breaks the signature, so the updater starts
// the old client and installs nothing.
TEST_F(MadePackage, AChangedByteOfThePackageIsRefused) {
    const std::string package = Make();
    std::string bytes = TempDir::Read(package);
    bytes[bytes.size() / 2] ^= 1;
    Downloaded(bytes, Trimmed(TempDir::Read(package + ".sig")));

    EXPECT_EQ(test::RunUpdaterIn(folder_, {"/n"}, publicKey_, &errors_), 0);
    EXPECT_EQ(test::WaitForStarts(folder_), std::vector<std::string>{"dorva  in " + folder_.Path()})
        << errors_;
    EXPECT_EQ(folder_.Read("dorva"), test::StandInClient());
    EXPECT_FALSE(folder_.Exists("updated.tmp"));
    EXPECT_FALSE(folder_.Exists("updater.new"));
}

TEST_F(MadePackage, AnArchiveThatCannotBeUnpackedBringsTheOldClientBack) {
    // A release broken after its script, signed all the same.
    std::string bytes = TempDir::Read(Make());
    const std::string marker = "__PAYLOAD_BELOW__\n";
    // Keeps only 100 bytes past the marker, so the payload is cut short; signing it again lets it
    // pass the signature check and fail at unpacking.
    bytes.resize(bytes.find(marker) + marker.size() + 100);
    const std::string broken = out_.File("broken.exe");
    TempDir::Write(broken, bytes);
    ASSERT_EQ(RunToEnd({test::TrackerProgramPath(), "sign", keys_.File("release.key"), broken}), 0);
    Downloaded(bytes, Trimmed(TempDir::Read(broken + ".sig")));

    EXPECT_EQ(test::RunUpdaterIn(folder_, {"/n"}, publicKey_, &errors_), 0);
    EXPECT_EQ(test::WaitForStarts(folder_), std::vector<std::string>{"dorva  in " + folder_.Path()})
        << errors_;
    EXPECT_EQ(folder_.Read("dorva"), test::StandInClient());
    // The old client must still be executable after the failed install.
    EXPECT_EQ(::access(folder_.File("dorva").c_str(), X_OK), 0);
    EXPECT_FALSE(folder_.Exists("updater.new"));
    ExpectNothingLeftBehind();
}

// The tracker serves the package bytes unchanged with the trimmed contents of its .sig file as the
// X-Package-Signature header.
TEST_F(MadePackage, TheTrackerServesItWithItsSignature) {
    const std::string package = Make();
    test::TrackerProcess tracker({"--package", package});
    tracker.Start();
    const test::HttpResult reply = tracker.Get("/update.exe");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, TempDir::Read(package));
    EXPECT_EQ(reply.Header("X-Package-Signature"), Trimmed(TempDir::Read(package + ".sig")));
}

}  // namespace
}  // namespace dorva
