// The whole client loop on virtual time: start-up's entry goes through the
// queue and the executor to a scripted server, the dispatcher fills the real
// session data, and the lobby loop signs its requests with what came back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundations/db_file.h"
#include "foundations/tag_record.h"
#include "lobby/lobby_refresh.h"
#include "lobby/user_data.h"
#include "serverlink/client_lifecycle.h"
#include "serverlink/dispatcher.h"
#include "serverlink/task_executor.h"
#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/queued_requests.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;

class LobbyChainTest : public ::testing::Test {
protected:
    std::vector<std::string> Sent() const {
        std::vector<std::string> commands;
        for (const auto& url : transfer.Urls()) commands.push_back(GetTag(RequestRecord(url), "CO"));
        return commands;
    }

    ManualScheduler time;
    SecondsClock clock{time.ClockSource()};
    TempDir folder;
    DbStore settings{folder.File("dorva.ddb")};
    FakePorts ports;
    UserData data{ports.window};
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", data, clock};
    ServerMeasures measures;
    LobbyRefresh lobby{queue,        data,          clock,         time,      ports.window,
                       ports.window, ports.windows, ports.players, ports.tray};
    Dispatcher dispatcher{queue, measures, data, lobby, ports.Ports(), settings, time, {}};
    ScriptedTransfer transfer{time};
    TaskExecutor executor{queue, transfer, time, clock, measures, dispatcher, ports.connection};
    ClientLifecycle lifecycle{queue, executor, dispatcher, data, lobby, measures, ports.Ports(), settings};
};

TEST_F(LobbyChainTest, AcceptedEntryStartsTheLobbyLoopSignedWithTheNewSession) {
    transfer.Expect(TransferScript::Answer(MakeTag("VTD", "PRICHOD") + MakeTag("CO", "OK") +
                                           MakeTag("CSTR", "tok") + MakeTag("UNM", "Eva") +
                                           MakeTag("UTP", "REG") + MakeTag("USC", "5")));
    transfer.Expect(TransferScript::Answer(MakeTag("VTD", "CHECKAV")));
    // Alone on the server: the tick after this reply takes 20 s.
    transfer.Expect(TransferScript::Answer(MakeTag("VTD", "REFRESH") + MakeTag("OLCK", "a") +
                                           MakeTag("CNT", "1") + MakeTag("U1", "Eva") + MakeTag("GLCK", "b") +
                                           MakeTag("GCNT", "0")));
    transfer.Expect(TransferScript::Answer(MakeTag("VTD", "REFRESH")));
    transfer.Expect(TransferScript::Answer(MakeTag("VTD", "REFRESH")));

    // The first refresh 4 s after the entry, the next one after the load
    // interval of 10 s.
    lifecycle.ProgramStart({});
    time.Advance(13'000);
    EXPECT_THAT(Sent(), ElementsAre("PRICHOD", "CHECKAV", "REFRESH"));
    EXPECT_EQ(ports.window.userLabel, "Eva (5)");
    EXPECT_TRUE(ports.window.signOutVisible);

    time.Advance(2'000);
    ASSERT_THAT(Sent(), ElementsAre("PRICHOD", "CHECKAV", "REFRESH", "REFRESH"));
    const std::string last = RequestRecord(transfer.Urls().back());
    EXPECT_EQ(GetTag(last, "CHCK"), "ab ");
    EXPECT_EQ(GetTag(last, "CST"), "tok");
    EXPECT_EQ(GetTag(last, "UNM"), "Eva");
    EXPECT_FALSE(FindTag(RequestRecord(transfer.Urls().front()), "CST"));

    time.Advance(18'000);
    EXPECT_EQ(Sent().size(), 4u);
    // Both lists came with the first refresh: no "GETOL", "GETGL" at 20 s.
    EXPECT_FALSE(lobby.tmrRLD().Enabled());
    time.Advance(2'000);
    EXPECT_EQ(Sent().size(), 5u);
}

}  // namespace
}  // namespace dorva::test
