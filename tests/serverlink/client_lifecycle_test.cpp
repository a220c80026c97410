// Start-up (identity rules, update mode, the early ends), the restart after
// a failed identification, and the departure.

#include "serverlink/client_lifecycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <limits>

#include "foundations/cipher.h"
#include "foundations/tag_record.h"
#include "serverlink/task_executor.h"
#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/queued_requests.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;

// One client's server link over fakes of its windows, on a settings file.
struct ClientStack {
    // The scheduler, clock and settings store are held by reference, so several stacks built in
    // one test share the same virtual time and the same settings file. Members are built in
    // declaration order, so the ports and their log exist before the session and lobby fakes that
    // write to it, and the queue and dispatcher exist before the executor and lifecycle that take
    // them.
    ClientStack(ManualScheduler& time, SecondsClock& clock, DbStore& settings)
        : time(time), clock(clock), settings(settings) {}

    // Returns the requests now waiting in this stack's own task queue, which is how a test sees
    // the entry request that a start-up queued.
    std::vector<QueuedRequest> Queued() const { return QueuedRequests(queue); }

    // These three are not owned: whatever built the stack must outlive it.
    ManualScheduler& time;
    SecondsClock& clock;
    DbStore& settings;
    // Every window call is recorded in ports.log, and the session and lobby fakes below write to
    // the same log, so one list shows all calls in their overall order.
    FakePorts ports;
    FakeSession session{ports.log};
    FakeLobbyTimers lobby{ports.log};
    // The dispatcher, the executor and the lifecycle below all work on this one queue.
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", session, clock};
    ServerMeasures measures;
    // The trailing argument is empty here. The dispatch fixture passes a download address in this
    // place, and that address appears in the outdated-version question.
    Dispatcher dispatcher{queue, measures, session, lobby, ports.Ports(), settings, time, {}};
    // Scripted answers run on the manual scheduler, so they arrive only as the test advances time.
    ScriptedTransfer transfer{time};
    TaskExecutor executor{queue, transfer, time, clock, measures, dispatcher, ports.connection};
    // Declared last because it takes nearly every member above.
    ClientLifecycle lifecycle{queue, executor, dispatcher, session, lobby, measures, ports.Ports(), settings};
};

class ClientLifecycleTest : public ::testing::Test {
protected:
    // Expects exactly one queued request and returns its record. On an empty queue it returns ""
    // after the failed expectation, so the caller's comparison fails instead of indexing past the
    // end.
    std::string EntrySent() {
        const auto requests = client.Queued();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? "" : requests[0].record;
    }
    // A copy of every recorded window call, in order.
    std::vector<std::string> Log() const { return client.ports.log.entries; }
    // Only the names of the queued requests, not their records.
    std::vector<std::string> Queued() const { return QueuedNames(client.queue); }
    // The fixed start of every entry request: the PRICHOD command and three version elements.
    // Tests append the identity elements and the CHCK marks to it.
    static std::string Versions() { return "<CO>PRICHOD</CO><V1>2</V1><V2>4</V2><V3>3</V3>"; }

    // Declaration order matters: the clock needs the scheduler, the settings need the folder, and
    // the client needs all three.
    ManualScheduler time;
    SecondsClock clock{time.ClockSource()};
    TempDir folder;
    DbStore settings{folder.File("dorva.ddb")};
    ClientStack client{time, clock, settings};
    // These aliases point into client, so a test can write ports or queue without the client
    // prefix.
    FakePorts& ports = client.ports;
    FakeSession& session = client.session;
    Dispatcher& dispatcher = client.dispatcher;
    ClientLifecycle& lifecycle = client.lifecycle;
    TaskQueue& queue = client.queue;
    ServerMeasures& measures = client.measures;
    TaskExecutor& executor = client.executor;
    ScriptedTransfer& transfer = client.transfer;
};

// An empty store means no identity elements are sent, the window keeps the place it already had,
// and both switches default to on.
TEST_F(ClientLifecycleTest, WithNoSettingsFileTheClientEntersAsANewGuest) {
    ports.window.geometry.left = 300;
    ports.window.geometry.top = 450;
    // Starting with no arguments means normal mode, not update mode.
    lifecycle.ProgramStart({});

    EXPECT_EQ(ports.window.caption, QStringLiteral("Dorvalky Redure 2.4.3"));
    EXPECT_EQ(ports.window.geometry.left, 300);
    EXPECT_EQ(ports.window.geometry.top, 450);
    EXPECT_TRUE(ports.window.autoSignIn);
    EXPECT_TRUE(ports.window.soundChecked);
    // This is the full start-up sequence, in order, when no other copy is running and no update
    // hands over.
    EXPECT_THAT(Log(), ElementsAre("SetNoteCaption:Dorvalky Redure 2.4.3", "StartUpHandOver", "AddTray",
                                   "ShowWindow", "HideNote", "LoadUserDirectory"));
    // CHCK holds one character per list mark. Before any reply has given a mark, each of the three
    // places is a space.
    EXPECT_EQ(EntrySent(), Versions() + "<CHCK>   </CHCK>");
    // The dispatcher keeps the entry request without the CHCK element. An accepted entry clears
    // it.
    EXPECT_EQ(dispatcher.EntryRequest(), Versions());
    // The lag measure starts at 2; a refused entry raises it to 8.
    EXPECT_EQ(measures.ServerLag, 2);
    // 0 means no restart is pending.
    EXPECT_EQ(lifecycle.Restart(), 0);
    EXPECT_FALSE(lifecycle.UpdateMode());
}

TEST_F(ClientLifecycleTest, StoredPositionAndSwitchesAreRestored) {
    // DbWrite reports success as false, as every assert on it shows.
    ASSERT_FALSE(settings.DbWrite("LEFT", "1500"));
    ASSERT_FALSE(settings.DbWrite("TOP", "30"));
    // "0" for AutoLog and "NE" for SND switch off automatic sign-in and sound.
    ASSERT_FALSE(settings.DbWrite("AutoLog", "0"));
    ASSERT_FALSE(settings.DbWrite("SND", "NE"));
    lifecycle.ProgramStart({});
    EXPECT_EQ(ports.window.geometry.left, 1500);
    EXPECT_EQ(ports.window.geometry.top, 30);
    EXPECT_FALSE(ports.window.autoSignIn);
    EXPECT_FALSE(ports.window.soundChecked);
}

TEST_F(ClientLifecycleTest, AStoredPositionOutsideThePixelRangeIsClamped) {
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    constexpr long long kIntMin = std::numeric_limits<int>::min();
    // Each stored string is written to both LEFT and TOP. A 20-digit value clamps to the int limit
    // of its sign, -150 is kept as it is, an empty value leaves the window's own left of 300, and
    // the non-numeric "left" gives 0.
    const struct {
        std::string stored;
        long long left;
    } cases[] = {{"99999999999999999999", kIntMax},
                 {"-99999999999999999999", kIntMin},
                 {"-150", -150},
                 {"", 300},  // absent: the window's own place
                 {"left", 0}};
    for (const auto& c : cases) {
        // Each case gets a new stack on the shared store, so its start reads the two values just
        // written.
        ClientStack stack{time, clock, settings};
        stack.ports.window.geometry.left = 300;
        ASSERT_FALSE(settings.DbWriteMany({{"LEFT", c.stored}, {"TOP", c.stored}}));
        stack.lifecycle.ProgramStart({});
        EXPECT_EQ(stack.ports.window.geometry.left, c.left) << c.stored;
        // TOP has no preset in the new stack, so an empty stored value leaves it at the 0 the test
        // expects.
        EXPECT_EQ(stack.ports.window.geometry.top, c.stored.empty() ? 0 : c.left) << c.stored;
    }
}

// One start-up case. identity is what must follow the version elements in the entry request.
// restartRecordLeft says whether RSTR must still exist after the start. state and signInName are
// what the window must show afterwards.
struct IdentityCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stored;  // key, value
    std::string identity;                                     // the elements after "V3"
    std::string passwordCipher;                               // plain, enciphered on compare
    bool restartRecordLeft;
    WindowState state = WindowState::Normal;
    std::string signInName = {};
};

// Stored guest data. The returning-guest cases expect GNM to be sent back as UNM and GHS as CST.
const std::string kGuest = "<GNM>Host_7</GNM><GHS>h7</GHS>";
// A registered user's restart record. WS 2 is expected to restore a maximised window, and PS holds
// the enciphered password, which the start sends deciphered as UPW.
const std::string kRegRestart =
    "<LEFT>1</LEFT><WS>2</WS><LOGIN>Eva</LOGIN><PS>" + Encipher("r-pw") + "</PS><UTP>REG</UTP>";

TEST_F(ClientLifecycleTest, IdentityRulesFirstThatAppliesWins) {
    // The cases go from the rule that wins down to the fallback. Each one stores enough data to
    // satisfy every rule below it, so the case shows that its own rule takes precedence.
    const std::vector<IdentityCase> cases = {
        {"restart of a registered user beats the stored password",
         {{"RSTR", kRegRestart},
          {"PASSWORD", Encipher("stored")},
          {"USERNAME", "Petr"},
          {"GuestData", kGuest}},
         "<UNM>Eva</UNM><UPW>r-pw</UPW>",
         "r-pw",
         false,
         WindowState::Maximised},
        {"automatic sign-in",
         {{"PASSWORD", Encipher("stored")}, {"USERNAME", "Petr"}, {"GuestData", kGuest}},
         "<UNM>Petr</UNM><UPW>stored</UPW>",
         "stored",
         false,
         WindowState::Normal,
         "Petr"},
        {"AutoLog 0 with a stored password: the returning guest",
         {{"PASSWORD", Encipher("stored")}, {"USERNAME", "Petr"}, {"AutoLog", "0"}, {"GuestData", kGuest}},
         "<UNM>Host_7</UNM><CST>h7</CST>",
         "",
         false},
        {"a guest's restart record takes no part and stays",
         {{"RSTR", "<LOGIN>Host_7</LOGIN><UTP>HOST</UTP>"}, {"GuestData", kGuest}},
         "<UNM>Host_7</UNM><CST>h7</CST>",
         "",
         true},
        {"a corrupt stored password is no password",
         {{"PASSWORD", "FFFFFF"}, {"USERNAME", "Petr"}},
         "",
         "",
         false},
        {"nothing stored: a new guest", {}, "", "", false},
    };
    // Each case has its own folder and store, so keys written for one case cannot reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        DbStore store(dir.File("dorva.ddb"));
        for (const auto& [key, value] : c.stored) ASSERT_FALSE(store.DbWrite(key, value));
        ClientStack fresh(time, clock, store);
        fresh.lifecycle.ProgramStart({});

        const auto requests = fresh.Queued();
        ASSERT_EQ(requests.size(), 1u);
        // The entry request is the versions, then the chosen identity, then the three empty list
        // marks.
        EXPECT_EQ(requests[0].record, Versions() + c.identity + "<CHCK>   </CHCK>");
        // Only a start that signs in with a password keeps its cipher; guest starts leave it
        // empty.
        EXPECT_EQ(fresh.lifecycle.PasswordCipher(),
                  c.passwordCipher.empty() ? "" : Encipher(c.passwordCipher));
        // A used restart record is removed. A record with UTP HOST is not used, so it stays.
        EXPECT_EQ(store.DbRead("RSTR").empty(), !c.restartRecordLeft);
        EXPECT_EQ(fresh.ports.window.geometry.state, c.state);
        // Only the automatic sign-in puts the stored name in the sign-in box.
        EXPECT_EQ(fresh.ports.window.signInName, c.signInName);
    }
}

TEST_F(ClientLifecycleTest, ARestartRecordThatCannotBeRemovedIsReported) {
    // The settings file holds a restart record before the file is replaced.
    ASSERT_FALSE(settings.DbWrite("RSTR", kRegRestart));
    ASSERT_EQ(settings.DbRead("RSTR"), kRegRestart);  // now served from the store's cache
    // The file gives way to a folder: it still reads from the cache, but
    // nothing can be written over it.
    std::filesystem::remove(folder.File("dorva.ddb"));
    std::filesystem::create_directory(folder.File("dorva.ddb"));
    // The record is still read from the cache and used, even though it cannot be removed.
    lifecycle.ProgramStart({});
    EXPECT_EQ(EntrySent(), Versions() + "<UNM>Eva</UNM><UPW>r-pw</UPW><CHCK>   </CHCK>");
    // Failing to remove the record is shown to the user, but the start goes on.
    EXPECT_TRUE(ports.log.Has("ShowError:Záznam o restartu se nepodařilo smazat"));
}

TEST_F(ClientLifecycleTest, OnlyAnExactSlashNIsUpdateMode) {
    // Upper case, an extra argument, a trailing space and a missing slash each fail to select
    // update mode.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/N"}, {"/n", "x"}, {"/n "}, {"n"}}) {
        // Each argument list gets a new stack, and each of them queues its normal entry request.
        ClientStack other(time, clock, settings);
        other.lifecycle.ProgramStart(arguments);
        EXPECT_FALSE(other.lifecycle.UpdateMode()) << arguments.front();
        EXPECT_EQ(other.Queued().size(), 1u) << arguments.front();
    }
}

TEST_F(ClientLifecycleTest, UpdateModeHoldsTheInstanceAndOnlyDownloads) {
    ports.process.anotherCopy = true;  // the download goes on beside a running copy
    // "/n" as the only argument selects update mode.
    lifecycle.ProgramStart({"/n"});
    EXPECT_TRUE(lifecycle.UpdateMode());
    // In update mode the instance is held first, and the running copy set above does not end the
    // start. Only the visible download starts.
    EXPECT_THAT(Log(), ElementsAre("HoldInstance", "ShowWindow", "StopLobbyTimers", "StartUpload:visible"));
    // Nothing is exchanged with the server in update mode: the executor is paused, reconnecting is
    // off and no entry request is queued.
    EXPECT_TRUE(executor.Paused());
    EXPECT_FALSE(dispatcher.tmrReconnect().Enabled());
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ClientLifecycleTest, AnotherCopyOrAHandedOverUpdateEndsTheStartAtOnce) {
    ports.process.anotherCopy = true;
    // Another running copy ends the start before any window call, and no request is queued.
    lifecycle.ProgramStart({});
    EXPECT_THAT(Log(), ElementsAre("EndProgram"));
    EXPECT_TRUE(Queued().empty());

    // The same lifecycle is started a second time, with only the update hand-over set.
    ports.log.Clear();
    ports.process.anotherCopy = false;
    ports.update.handsOver = true;
    lifecycle.ProgramStart({});
    // A hand-over ends the program after the caption and the hand-over call, before the tray and
    // the window appear.
    EXPECT_THAT(Log(), ElementsAre("SetNoteCaption:Dorvalky Redure 2.4.3", "StartUpHandOver", "EndProgram"));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ClientLifecycleTest, FailedIdentificationReleasesTheInstanceAndRestartsMinimisedTenSecondsLater) {
    // The fields are left, top, width, height and state, as the restart record written below
    // shows.
    ports.window.geometry = {15, 30, 11880, 9705, WindowState::Minimised};
    session.userName = "Eva";
    session.userType = "REG";
    // The restart record takes its PS from this cipher.
    lifecycle.SetPasswordCipher(Encipher("pw"));
    bool restartSeenByClose = false;
    // The close callback reads the restart flag, so the flag must be set before the window is
    // closed.
    ports.window.onClose = [&] { restartSeenByClose = lifecycle.Restart() == 1; };
    // This pending request must be dropped by the failed identification (see the empty queue
    // below).
    queue.QueueRequest(MakeTag("CO", "REFRESH"), true, "REFRESH");

    // A BADLOGIN naming the user's own name arms the 10000 ms restart timer.
    dispatcher.HandleReply("task",
                           MakeTag("VTD", "REFRESH") + MakeTag("BADLOGIN", "1") + MakeTag("UNM", "Eva"));
    // At 9999 ms the restart has not happened yet; the next millisecond fires it.
    time.Advance(9'999);
    EXPECT_FALSE(ports.log.Has("EndProgram"));
    ports.log.Clear();
    time.Advance(1);

    // The successor must find the instance free, even if the window did not close.
    EXPECT_THAT(Log(), ElementsAre("CloseWindow", "ClearTray", "ReleaseInstance",
                                   "StartProgram:dorva:minimised", "EndProgram"));
    EXPECT_TRUE(restartSeenByClose);
    EXPECT_TRUE(Queued().empty());
    // The timer is switched off when it fires, so the restart happens only once.
    EXPECT_FALSE(dispatcher.tmrRestart().Enabled());
    // WS 1 stands for the minimised state here, next to WS 2 for maximised in the identity cases.
    EXPECT_EQ(settings.DbRead("RSTR"),
              "<LEFT>15</LEFT><TOP>30</TOP><WIDTH>11880</WIDTH><HEIGHT>9705</HEIGHT><WS>1</WS>"
              "<LOGIN>Eva</LOGIN><PS>" +
                  Encipher("pw") + "</PS><UTP>REG</UTP>");

    // The successor enters as Eva, minimised, and uses the record once.
    ClientStack next(time, clock, settings);
    // The successor shares the settings file and so finds the record.
    next.lifecycle.ProgramStart({});
    // The successor deciphers the password and sends it in plain as UPW.
    EXPECT_EQ(GetTag(next.Queued().at(0).record, "UPW"), "pw");
    EXPECT_EQ(next.ports.window.geometry.state, WindowState::Minimised);
    // The record is removed once used, so a later start does not repeat it.
    EXPECT_EQ(settings.DbRead("RSTR"), "");
}

TEST_F(ClientLifecycleTest, DepartureIsTheOnlyReplyHandledAndItsAnswerEndsTheProgram) {
    // The first scripted answer is for the pending REFRESH and carries a list mark. The second
    // answers the departure.
    transfer.Expect(TransferScript::Answer(MakeTag("VTD", "REFRESH") + MakeTag("OLCK", "a")));
    transfer.Expect(TransferScript::Answer(MakeTag("VTD", "ODCHOD"), 50));
    session.userName = "Eva";
    queue.QueueRequest(MakeTag("CO", "REFRESH"), true, "REFRESH");
    // Departure sets the shutting-down state and queues ODCHOD behind the request that is already
    // waiting.
    lifecycle.Departure();
    EXPECT_TRUE(dispatcher.ShuttingDown());
    EXPECT_THAT(Queued(), ElementsAre("REFRESH", "ODCHOD"));
    // ODCHOD names the current session user.
    EXPECT_EQ(GetTag(QueuedRequests(queue).back().record, "UNM"), "Eva");

    // Both answers have come back by now. The only call logged is EndProgram, so the REFRESH
    // answer was dropped and the ODCHOD answer ended the program.
    time.Advance(1000);
    EXPECT_THAT(Log(), ElementsAre("EndProgram"));
}

}  // namespace
}  // namespace dorva::test
