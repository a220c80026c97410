// The whole update against the real tracker: a client told about a newer
// version downloads the signed package silently, restarts once it is away
// in the tray, and its next start hands the package to the real updater,
// which runs it. The package and the client the restart starts are
// stand-ins that note their start in the program folder.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/client.h"
#include "foundations/db_file.h"
#include "foundations/protocol.h"
#include "tests/support/qt_wait.h"
#include "tests/support/real_client.h"
#include "tests/support/tracker_process.h"
#include "tests/updater/program_folder.h"
#include "tests/updater/signing_key.h"
#include "tests/updater/updater_process.h"

namespace dorva::test {
namespace {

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

}  // namespace
}  // namespace dorva::test
