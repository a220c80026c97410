// The single instance and the start of programs, on the real local socket
// and real child processes, offscreen.

#include "app/process_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/client.h"
#include "platform/start_window.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_client.h"

namespace dorva {
namespace {

using test::WaitFor;

TEST(ProcessControlTest, AReleasedInstanceLetsTheNextCopyInWhichThenHoldsIt) {
    test::TempDir folder;
    int shows = 0;
    ProcessControl first(folder.Path(), {}, [&] { ++shows; });
    ASSERT_FALSE(first.AnotherCopyRunning());
    EXPECT_TRUE(ProcessControl(folder.Path(), {}, {}).AnotherCopyRunning());
    EXPECT_TRUE(WaitFor([&] { return shows == 1; }));

    first.ReleaseInstance();
    ProcessControl next(folder.Path(), {}, {});
    EXPECT_FALSE(next.AnotherCopyRunning());
    EXPECT_TRUE(ProcessControl(folder.Path(), {}, {}).AnotherCopyRunning());
    EXPECT_EQ(shows, 1);  // the released copy is asked nothing more
}

TEST(ProcessControlTest, TheUpdateModeCopyHoldsAFreeInstanceAndLeavesALiveOneAlone) {
    test::TempDir folder;
    ProcessControl updating(folder.Path(), {}, {});
    updating.HoldInstance();
    EXPECT_TRUE(ProcessControl(folder.Path(), {}, {}).AnotherCopyRunning())
        << "a normal start during the download must find the updating copy";

    test::TempDir other;
    int shows = 0;
    ProcessControl running(other.Path(), {}, [&] { ++shows; });
    ASSERT_FALSE(running.AnotherCopyRunning());
    ProcessControl beside(other.Path(), {}, {});
    beside.HoldInstance();
    EXPECT_TRUE(WaitFor([&] { return shows == 1; }));
    beside.ReleaseInstance();
    EXPECT_TRUE(ProcessControl(other.Path(), {}, {}).AnotherCopyRunning())
        << "the running copy keeps its socket";
    EXPECT_TRUE(WaitFor([&] { return shows == 2; }));
}

// The client's object graph: a copy started while the first one waits for
// the answer to "ODCHOD" enters normally.
TEST(ProcessControlTest, AStartWhileTheClosingCopyWaitsForItsDepartureEnters) {
    test::TempDir folder;
    test::ManualScheduler sched;
    test::ScriptedTransfer transfer{sched};
    int firstEnds = 0, secondEnds = 0;
    const auto make = [&](int& ends) {
        return std::make_unique<Client>(
            test::VirtualClientOptions(folder, sched, transfer, [&ends] { ++ends; }));
    };
    auto first = make(firstEnds);
    first->Start({});
    first->Window().close();
    ASSERT_TRUE(first->ReplyDispatcher().ShuttingDown());
    ASSERT_EQ(firstEnds, 0);  // still waiting for its answer

    auto second = make(secondEnds);
    second->Start({});
    EXPECT_EQ(secondEnds, 0);
    EXPECT_FALSE(second->Window().isHidden());
    ASSERT_EQ(second->Queue().WaitingCount(), 1u);
    EXPECT_EQ(second->Queue().Waiting().front().name, "PRICHOD");
    EXPECT_TRUE(first->Window().isHidden()) << "the closed window stays closed";
}

// A stand-in for the client in a program folder of its own: it writes the
// start state it was given and its arguments to "started", then ends.
class StartedProgram {
public:
    StartedProgram() {
        const std::string script = folder.File("dorva");
        test::TempDir::Write(
            script,
            "#!/bin/sh\n"
            "printf '%s|%s|%s' \"${DORVA_START_STATE-unset}\" \"$*\" \"$(pwd)\" > started.tmp\n"
            "mv started.tmp started\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // "state|arguments|folder" once the program has run; "" if it did not.
    std::string Run(const std::vector<std::string>& arguments, StartWindow window) {
        std::filesystem::remove(folder.File("started"));
        ProcessControl(folder.Path(), {}, {}).StartProgram("dorva", arguments, window);
        if (!WaitFor([&] { return std::filesystem::exists(folder.File("started")); }, 10000)) return {};
        return test::TempDir::Read(folder.File("started"));
    }

    test::TempDir folder;
};

TEST(ProcessControlTest, AMinimisedStartNamesItsStateToTheStartedProgramAndNoOtherDoes) {
    StartedProgram program;
    const std::string here = std::filesystem::canonical(program.folder.Path()).string();
    // A state this process was itself started with must not travel on.
    ::setenv(kStartStateVariable, kStartMinimised, 1);
    struct Case {
        StartWindow window;
        std::vector<std::string> arguments;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {StartWindow::Minimised, {}, "minimised||" + here},
        {StartWindow::Normal, {}, "unset||" + here},
        {StartWindow::Hidden, {"/n"}, "unset|/n|" + here},
    };
    for (const Case& c : cases) EXPECT_EQ(program.Run(c.arguments, c.window), c.expected);
    ::unsetenv(kStartStateVariable);
}

}  // namespace
}  // namespace dorva
