// The whole update against the real tracker: a client told about a newer
// version downloads the signed package silently, restarts once it is away
// in the tray, and its next start hands the package to the real updater,
// which runs it. The package and the client the restart starts are
// stand-ins that note their start in the program folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "app/client.h"
#include "foundations/db_file.h"
#include "foundations/files.h"
#include "foundations/protocol.h"
#include "tests/support/qt_wait.h"
#include "tests/support/real_client.h"
#include "tests/support/tracker_process.h"
#include "tests/updater/program_folder.h"
#include "tests/updater/signing_key.h"
#include "tests/updater/updater_process.h"

namespace dorva::test {
namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

long long SizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The process whose executable is `program` (the client the package
// started, detached from this test); 0 when none runs.
pid_t ProcessOf(const std::string& program) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::array<char, 4096> target{};
        const ssize_t length = ::readlink((entry.path() / "exe").c_str(), target.data(), target.size() - 1);
        if (length > 0 && std::string(target.data(), static_cast<std::size_t>(length)) == program)
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

TEST(UpdateCycle, ASilentDownloadRestartsInTheTrayAndTheUpdaterRunsThePackage) {
    SigningKey key;
    // Started programs (the updater) read the key from the environment.
    ::setenv("DORVA_UPDATE_PUBKEY", key.PublicHex().c_str(), 1);
    TempDir serverFiles;
    const std::string package = StandInPackage();
    const std::string packagePath = serverFiles.File("update.exe");
    TempDir::Write(packagePath, package);
    TempDir::Write(packagePath + ".sig", key.SignHex(package) + "\n");
    TrackerProcess tracker({"--package", packagePath, "--newest-version", "2.4.4"});
    tracker.Start();

    ProgramFolder folder;
    folder.Put(handover::kClientProgram, StandInClient(), 0755);
    PutUpdater(folder);
    bool ended = false;
    ClientOptions options;
    options.programFolder = folder.Path();
    options.serverUrl = tracker.BaseUrl() + "/tracker.php";
    options.endProgram = [&ended] { ended = true; };
    options.updatePubKey = key.PublicHex();
    auto client = std::make_unique<Client>(std::move(options));
    client->Start({});
    ASSERT_TRUE(WaitFor([&] { return Entered(*client); }, 15000)) << tracker.Log();

    // "NVR" 200040004 starts the silent download: a piece a second.
    DbStore store(folder.File("dorva.ddb"));
    const std::string record = folder.File(handover::kRecord);
    ASSERT_TRUE(WaitFor([&] { return store.DbRead(handover::kLength, "", record) != ""; }, 20000))
        << tracker.Log();
    EXPECT_EQ(store.DbRead(handover::kLength, "", record), std::to_string(package.size()));
    EXPECT_EQ(store.DbRead(handover::kSignature, "", record), key.SignHex(package));
    EXPECT_EQ(folder.Read(handover::kDownload), package);
    EXPECT_FALSE(client->UpdateWindow().isVisible());

    // Away in the tray: the restart may come (the next look is within 30 s).
    client->Window().setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(WaitFor([&] { return ended; }, 40000));
    EXPECT_EQ(WaitForStarts(folder), std::vector<std::string>{"dorva  in " + folder.Path()});
    client.reset();

    // The client's next start hands the package over; the updater checks it
    // again, keeps the old client and runs the package.
    ::unlink(folder.File("started").c_str());
    bool secondEnded = false;
    ClientOptions again;
    again.programFolder = folder.Path();
    again.serverUrl = tracker.BaseUrl() + "/tracker.php";
    again.endProgram = [&secondEnded] { secondEnded = true; };
    again.updatePubKey = key.PublicHex();
    Client next(std::move(again));
    next.Start({});
    EXPECT_TRUE(secondEnded);
    EXPECT_EQ(WaitForStarts(folder), std::vector<std::string>{"package  dorva gone in " + folder.Path()});
    EXPECT_EQ(folder.Read(handover::kBackup), StandInClient());
    EXPECT_FALSE(folder.Exists(handover::kDownload));
}

// The real thing: a package made by scripts/make-package from this build,
// the real client restarting into its hand-over, the real updater, and the
// package's client entering the tracker.
TEST(UpdateCycle, AMadePackageReplacesTheRealClientWhichThenEnters) {
    TempDir keys, out;
    ASSERT_EQ(RunToEnd({TrackerProgramPath(), "keygen", keys.File("release.key")}), 0);
    const std::string publicKey = Trimmed(TempDir::Read(keys.File("release.key.pub")));
    const std::string built = DORVA_CLIENT_PATH;
    const std::string bin = built.substr(0, built.rfind('/'));
    std::string errors;
    const std::string packagePath = out.File("update.exe");
    ASSERT_EQ(RunToEnd({DORVA_MAKE_PACKAGE_PATH, "--bin", bin, "--tracker", TrackerProgramPath(),
                        keys.File("release.key"), packagePath},
                       {}, &errors),
              0)
        << errors;
    TrackerProcess tracker({"--package", packagePath, "--newest-version", "2.4.4"});
    tracker.Start();
    // What the started programs read: the key their build lacks, the server.
    ::setenv("DORVA_UPDATE_PUBKEY", publicKey.c_str(), 1);
    ::setenv("DORVA_SERVER_URL", (tracker.BaseUrl() + "/tracker.php").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ProgramFolder folder;
    ASSERT_FALSE(CopyFile(built, folder.File(handover::kClientProgram)));
    ::chmod(folder.File(handover::kClientProgram).c_str(), 0755);
    PutUpdater(folder);
    const long long oldSize = SizeOf(folder.File(handover::kClientProgram));

    bool ended = false;
    ClientOptions options;
    options.programFolder = folder.Path();
    options.serverUrl = tracker.BaseUrl() + "/tracker.php";
    options.endProgram = [&ended] { ended = true; };
    options.updatePubKey = publicKey;
    auto client = std::make_unique<Client>(std::move(options));
    client->Start({});
    ASSERT_TRUE(WaitFor([&] { return Entered(*client); }, 15000)) << tracker.Log();
    DbStore store(folder.File("dorva.ddb"));
    const std::string record = folder.File(handover::kRecord);
    // A piece of 6000 bytes a second.
    ASSERT_TRUE(WaitFor([&] { return store.DbRead(handover::kLength, "", record) != ""; }, 150000));
    client->Window().setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(WaitFor([&] { return ended; }, 40000));
    client.reset();
    // Whoever enters from now on writes the guest anew.
    ASSERT_FALSE(store.DbWrite(setting::kGuestData, ""));

    // The restarted client hands over, the updater installs, the new client
    // starts, clears the update's files and enters.
    const auto installedAndEntered = [&] {
        DbStore settings(folder.File("dorva.ddb"));
        return !settings.DbRead(setting::kGuestData).empty() && !folder.Exists(handover::kBackup) &&
               !folder.Exists(handover::kNewUpdater) && !folder.Exists(handover::kPackage) &&
               !folder.Exists(handover::kDownload);
    };
    EXPECT_TRUE(WaitFor(installedAndEntered, 60000)) << tracker.Log();
    EXPECT_NE(SizeOf(folder.File(handover::kClientProgram)), oldSize);  // the package's, stripped

    const pid_t newClient = ProcessOf(folder.File(handover::kClientProgram));
    ASSERT_NE(newClient, 0);
    ::kill(newClient, SIGTERM);
    EXPECT_TRUE(WaitFor([&] { return ::kill(newClient, 0) != 0; }, 20000));
}

}  // namespace
}  // namespace dorva::test
