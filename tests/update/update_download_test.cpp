// The download of a new version: its phases on tmrUpd, the package and its
// record, the attempts that start again, the packages that are refused, and
// the restart on tmrRestart once RsP allows it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundations/helpers.h"
#include "tests/support/queued_requests.h"
#include "tests/update/update_rig.h"

namespace dorva::test {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Le;

// Deterministic bytes that do not repeat in short runs, so a misplaced piece changes the file; for
// example i = 1 gives 7 and i = 251 gives (1757 + 1) % 256 = 222.
std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

const QString kDone = QStringLiteral("Stahování dokončeno, je nutné restartovat program...");
const QString kRetry = QStringLiteral("Chyba připojení, nový pokus...");

// Attempts counts requested URLs, one for each connection the download opens.
class UpdateDownloadTest : public ::testing::Test {
protected:
    std::string DownloadFile() const { return folder().File(std::string(handover::kDownload)); }
    const TempDir& folder() const { return rig.folder; }
    int Attempts() const { return static_cast<int>(rig.transfer.Urls().size()); }

    UpdateRig rig;
    // A reference into the rig, so tests drive the object under test directly.
    UpdateDownload& download = rig.download;
};

// Visible mode ticks tmrUpd every 10 ms, so one second is 100 ticks; 120000 bytes in pieces of at
// most 6000 need at least 20 reads. Phase 4 is where the finished download stops tmrUpd.
TEST_F(UpdateDownloadTest, AVisibleDownloadReadsAtMost6000BytesATickAndWritesTheRecord) {
    const std::string package = Bytes(120000);
    rig.transfer.Expect(rig.Package(package));
    download.StartUpload(false);
    EXPECT_TRUE(rig.view.shown);
    EXPECT_EQ(download.tmrUpd().Interval(), 10);
    EXPECT_EQ(download.tmrRestart().Interval(), 1000);

    // Timers and scripted transfer events fire inside this call, in virtual time.
    rig.time.Advance(1000);

    EXPECT_THAT(rig.transfer.Urls(), ElementsAre("http://127.0.0.1:8080/update.exe"));
    EXPECT_GE(rig.transfer.ChunkRequests().size(), 20u);
    EXPECT_THAT(rig.transfer.ChunkRequests(), Each(Le(6000u)));
    EXPECT_EQ(rig.view.Status(), kDone);
    EXPECT_EQ(rig.view.fill, 100);
    EXPECT_THAT(rig.view.statuses, Contains(QStringLiteral("Server odpověděl, začíná stahování...")));
    // After 19 of 20 pieces, 114000 of 120000 bytes gives 95%.
    EXPECT_THAT(rig.view.statuses, Contains(QStringLiteral("Stahuje se: 95%")));
    EXPECT_EQ(TempDir::Read(DownloadFile()), package);
    EXPECT_EQ(rig.Record(handover::kLength), "120000");
    EXPECT_EQ(rig.Record(handover::kSignature), rig.key.SignHex(package));
    EXPECT_EQ(download.Phase(), 4);
    EXPECT_FALSE(download.tmrUpd().Enabled());
    // Visible: nobody is signed in to tell, and RsP waits for the user.
    EXPECT_TRUE(QueuedNames(rig.queue).empty());
    EXPECT_TRUE(download.tmrRestart().Enabled());
    EXPECT_EQ(rig.restarts, 0);
}

// 200 ms finishes the 12000-byte package, but the updater starts only on a later tmrRestart tick,
// which is why the log is still empty until the second advance.
TEST_F(UpdateDownloadTest, InUpdateModeTheUpdaterTakesOverOneSecondAfterCompletion) {
    rig.updateMode = true;
    rig.transfer.Expect(rig.Package(Bytes(12000)));
    download.StartUpload(false);
    rig.time.Advance(200);
    ASSERT_EQ(download.Phase(), 4);
    EXPECT_TRUE(rig.log.entries.empty());

    rig.time.Advance(1000);

    EXPECT_THAT(rig.log.entries, ElementsAre("StartProgram:updater /n:hidden", "EndProgram"));
    // The updater takes the download under its own name.
    EXPECT_TRUE(FileExists(DownloadFile()));
    EXPECT_EQ(rig.restarts, 0);
}

// StartProgram fails, so no EndProgram follows: the client keeps running and the status tells the
// user why.
TEST_F(UpdateDownloadTest, InUpdateModeAnUpdaterThatWillNotStartLeavesTheClientRunning) {
    rig.updateMode = true;
    rig.process.startSucceeds = false;
    rig.transfer.Expect(rig.Package(Bytes(12000)));
    download.StartUpload(false);
    rig.time.Advance(1200);

    EXPECT_THAT(rig.log.entries, ElementsAre("StartProgram:updater /n:hidden"));
    EXPECT_EQ(rig.view.Status(),
              QStringLiteral("Instalační program se nespustil, aktualizace nebyla dokončena."));
}

// Silent mode ticks tmrUpd every 1000 ms and tmrRestart every 30000 ms, so 12000 bytes at one
// 6000-byte piece a tick finish within 6 s. The single queued UPDATED request carries the hooks'
// version number and the signed-in user.
TEST_F(UpdateDownloadTest, ASilentDownloadTellsTheServerAndRestartsOnlyOnceRsPAllows) {
    rig.session.userName = "pepa";
    rig.transfer.Expect(rig.Package(Bytes(12000)));
    download.StartUpload(true);
    EXPECT_FALSE(rig.view.shown);
    EXPECT_EQ(download.tmrUpd().Interval(), 1000);
    EXPECT_EQ(download.tmrRestart().Interval(), 30000);

    rig.time.Advance(6000);
    ASSERT_EQ(download.Phase(), 4);
    const auto queued = QueuedRequests(rig.queue);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].name, "UPDATED");
    EXPECT_NE(queued[0].record.find("<CO>UPDATED</CO><LV>200040004</LV>"), std::string::npos);
    EXPECT_NE(queued[0].record.find("<UNM>pepa</UNM>"), std::string::npos);  // signed

    // Two minutes of tmrRestart ticks without RsP bring no restart.
    rig.time.Advance(120000);
    EXPECT_EQ(rig.restarts, 0);

    // Once RsP is set, the next 30 s tick calls restartSoon once; the process log stays empty
    // because starting the client again is left to frmRestart.
    download.SetRsP(true);
    rig.time.Advance(30000);
    EXPECT_EQ(rig.restarts, 1);
    EXPECT_TRUE(rig.log.entries.empty());  // frmRestart starts the client again
}

// With no user name nothing is queued, although the download still completes.
TEST_F(UpdateDownloadTest, ASilentDownloadWithNobodySignedInSendsNothing) {
    rig.transfer.Expect(rig.Package(Bytes(6000)));
    download.StartUpload(true);
    rig.time.Advance(6000);
    EXPECT_EQ(download.Phase(), 4);
    EXPECT_TRUE(QueuedNames(rig.queue).empty());
}

// A silent download hides its window again on activation; after a visible StartUpload the same
// activation leaves it shown.
TEST_F(UpdateDownloadTest, ASilentWindowHidesAgainWhenActivated) {
    download.StartUpload(true);
    rig.view.shown = true;
    download.WindowActivated();
    EXPECT_FALSE(rig.view.shown);

    download.StartUpload(false);
    download.WindowActivated();
    EXPECT_TRUE(rig.view.shown);
}

// The first answer stops at 60000 of the 120000 announced bytes, so the download starts a second
// connection whose full answer replaces the partial file and writes the record.
TEST_F(UpdateDownloadTest, AConnectionClosedShortOfTheSizeStartsAgainFromPhase0) {
    const std::string package = Bytes(120000);
    TransferScript cut = rig.Package(package);
    cut.pieces[0].second.resize(60000);
    rig.transfer.Expect(cut);
    rig.transfer.Expect(rig.Package(package));
    download.StartUpload(false);

    rig.time.Advance(3000);

    EXPECT_EQ(Attempts(), 2);
    EXPECT_EQ(download.Phase(), 4);
    EXPECT_EQ(TempDir::Read(DownloadFile()), package);
    EXPECT_EQ(rig.Record(handover::kLength), "120000");
}

// Without Content-Length an answer is never taken as complete: each one leads to another attempt,
// tmrUpd stays on and no record is written.
TEST_F(UpdateDownloadTest, AnAnswerWithoutContentLengthNeverCompletes) {
    const std::string package = Bytes(12000);
    const std::string signature = rig.key.SignHex(package);
    TransferScript script = TransferScript::Answer(package, 50);
    script.headers = UpdateRig::PackageHeaders(nullptr, &signature);
    for (int i = 0; i < 3; ++i) rig.transfer.Expect(script);
    download.StartUpload(false);

    rig.time.Advance(1000);

    EXPECT_GE(Attempts(), 3);
    EXPECT_NE(download.Phase(), 4);
    EXPECT_TRUE(download.tmrUpd().Enabled());
    EXPECT_EQ(rig.Record(handover::kLength), "");
}

// The refused first connection shows the retry status; the second gets the whole package.
TEST_F(UpdateDownloadTest, ARefusedConnectionIsRetried) {
    rig.transfer.Expect(TransferScript::Refused(30));
    rig.transfer.Expect(rig.Package(Bytes(6000)));
    download.StartUpload(false);

    rig.time.Advance(1000);
    EXPECT_THAT(rig.view.statuses, Contains(kRetry));
    EXPECT_EQ(Attempts(), 2);
    EXPECT_EQ(rig.view.Status(), kDone);
}

// A package that cannot be trusted ends the download for good: no retry, no
// file left to hand over, and the user reads why.
TEST_F(UpdateDownloadTest, PackagesThatCannotBeTrustedAreRefused) {
    struct Case {
        const char* what;
        std::string length;
        std::optional<std::string> signature;  // of the body, unless given
        std::string body;
        QString text;
    };
    const std::string body = Bytes(12000);
    const QString unsigned_ = QStringLiteral("Server neposlal podepsanou aktualizaci, nebyla stažena.");
    const std::vector<Case> cases = {
        {"no signature", "12000", std::nullopt, body, unsigned_},
        {"malformed signature", "12000", std::string("abc123"), body, unsigned_},
        {"signature of other bytes", "12000", std::string("other"), body,
         QStringLiteral("Podpis stažené aktualizace nesouhlasí, nebyla nainstalována.")},
        {"larger than announced", "5000", std::string(), body,
         QStringLiteral("Stažená aktualizace je větší, než server ohlásil, nebyla nainstalována.")},
    };
    // Each case gets its own rig. Two identical answers are scripted so a retry would show as a
    // second URL, which the one-URL check below rules out.
    for (const Case& c : cases) {
        UpdateRig rig;
        std::string signature;
        // An empty string asks for a valid signature of the body, "other" for a valid signature of
        // other bytes, and anything else is sent as it stands.
        if (c.signature)
            signature = c.signature->empty()      ? rig.key.SignHex(c.body)
                        : *c.signature == "other" ? rig.key.SignHex("other")
                                                  : *c.signature;
        TransferScript script = TransferScript::Answer(c.body, 50);
        script.headers = UpdateRig::PackageHeaders(&c.length, c.signature ? &signature : nullptr);
        rig.transfer.Expect(script);
        rig.transfer.Expect(script);
        rig.download.StartUpload(true);

        // Sixty 1000 ms ticks are far more than a retry would need.
        rig.time.Advance(60000);

        EXPECT_EQ(rig.transfer.Urls().size(), 1u) << c.what;
        EXPECT_EQ(rig.download.Phase(), 4) << c.what;
        EXPECT_FALSE(rig.download.tmrUpd().Enabled()) << c.what;
        EXPECT_FALSE(rig.download.tmrRestart().Enabled()) << c.what;
        EXPECT_FALSE(FileExists(rig.folder.File(std::string(handover::kDownload)))) << c.what;
        EXPECT_EQ(rig.Record(handover::kLength), "") << c.what;
        EXPECT_EQ(rig.view.Status(), c.text) << c.what;
        EXPECT_THAT(rig.errors, ElementsAre(c.text)) << c.what;
    }
}

// Without a public key the download ends in phase 4 with no file written and a status saying the
// update cannot be verified.
TEST_F(UpdateDownloadTest, AClientBuiltWithoutAKeyDownloadsNothing) {
    UpdateSetup setup = rig.Setup();
    setup.publicKeyHex.clear();
    UpdateDownload keyless(rig.view, rig.transfer, rig.time, rig.queue, rig.session, rig.process,
                           rig.settings, setup, rig.Hooks());
    rig.transfer.Expect(rig.Package(Bytes(6000)));
    keyless.StartUpload(false);
    rig.time.Advance(1000);
    EXPECT_EQ(keyless.Phase(), 4);
    EXPECT_EQ(rig.view.Status(), QStringLiteral("Aktualizaci nelze ověřit, nebyla stažena."));
    EXPECT_FALSE(FileExists(DownloadFile()));
}

// Only headers arrive and no body, so CloseUpdateWindow meets a transfer in progress; it hides the
// window, stops tmrUpd and leaves the transfer idle.
TEST_F(UpdateDownloadTest, ClosingTheMainWindowStopsTheDownload) {
    rig.transfer.Expect(TransferScript::Headers(50));
    download.StartUpload(false);
    rig.time.Advance(100);
    download.CloseUpdateWindow();
    EXPECT_FALSE(rig.view.shown);
    EXPECT_FALSE(download.tmrUpd().Enabled());
    EXPECT_EQ(rig.transfer.State(), kTransferIdle);
}

}  // namespace
}  // namespace dorva::test
