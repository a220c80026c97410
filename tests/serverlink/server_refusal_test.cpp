// The replies of a server that refuses a request for now (its password
// queue is full, a rate is used up), through the whole chain as they
// arrive: each task ends as a failure the user sees, never as a success.

#include <gtest/gtest.h>

#include "foundations/tag_record.h"
#include "serverlink/task_executor.h"
#include "tests/serverlink/dispatch_fixture.h"
#include "tests/support/scripted_transfer.h"
#include "tracker/protocol/request_handler.h"

namespace dorva::test {
namespace {

class ServerRefusalTest : public DispatchFixture {
protected:
    ScriptedTransfer transfer{time};
    TaskExecutor executor{queue, transfer, time, clock, measures, dispatcher, ports.connection};
};

TEST_F(ServerRefusalTest, EachRefusedTaskShowsItsFailure) {
    ports.windows.OpenChat(4, "Eva");
    struct Case {
        std::string task;
        std::string reply;
        std::vector<std::string> log;
    };
    const std::string busy = tracker::BusyRecord();
    const std::vector<Case> cases = {
        {"PRICHOD",
         busy,
         {"ShowError:Nepodařilo se připojit k serveru, program se za chvíli pokusí připojit znovu..."}},
        {"LOGIN", busy, {"LoginFormEnabled:1", "ShowErrorBox:Chyba:Nepodařilo se připojit k serveru."}},
        {"REGISTRACE",
         busy,
         {"ShowErrorBox:Chyba:Nepodařilo se připojit k serveru, zkuste prosím znovu.", "RegFormEnabled:1"}},
        {"POSTMSG4", busy, {"Chat4.EnableInput"}},
        {"CGAME",
         MakeTag("VTD", "CGAME") + MakeTag("CO", "ERROR") + MakeTag("TYP", "DB"),
         {"ShowError:Chyba databáze, zkuste znovu", "RCFormEnabled:1"}},
    };
    for (const auto& c : cases) {
        ports.log.Clear();
        transfer.Expect(TransferScript::Answer(c.reply));
        queue.QueueRequest(MakeTag("CO", c.task), true, c.task);
        time.Advance(1000);
        EXPECT_EQ(Log(), c.log) << c.task;
        EXPECT_EQ(ports.log.Count("Chat4.AddMsg"), 0) << c.task << ": no message shown as sent";
    }
    EXPECT_EQ(session.userName, "") << "no refused entry or sign-in took effect";
}

}  // namespace
}  // namespace dorva::test
