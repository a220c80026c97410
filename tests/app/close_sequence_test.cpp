// Closing the main window through the client's real object graph on virtual
// time: the departure "ODCHOD" as the only task, none during a restart or in
// update mode, and every step run even when one before it fails.

#include "lobby/widgets/close_sequence.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/client.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

class ClientCloseTest : public ::testing::Test {
protected:
    ClientCloseTest() {
        ClientOptions options;
        options.programFolder = folder.path();
        options.serverUrl = "http://127.0.0.1:9/tracker.php";
        options.endProgram = [this] { ++ends; };
        options.timers = &sched;
        options.transfer = &transfer;
        client = std::make_unique<Client>(std::move(options));
    }

    bool Waiting(const std::string& command) const {
        for (const QueueItem& item : client->queue().Waiting())
            if (item.name.find(command) != std::string::npos) return true;
        return false;
    }

    test::TempDir folder;
    test::ManualScheduler sched;
    test::ScriptedTransfer transfer{sched};
    int ends = 0;
    std::unique_ptr<Client> client;
};

TEST_F(ClientCloseTest, ClosingSendsDepartureAsTheOnlyTask) {
    client->Start({});
    ASSERT_TRUE(Waiting("PRICHOD"));
    client->window().WriteWindowHandle();
    client->window().close();

    ASSERT_EQ(client->queue().WaitingCount(), 1u);
    EXPECT_TRUE(Waiting("ODCHOD"));
    EXPECT_TRUE(client->dispatcher().ShuttingDown());
    EXPECT_TRUE(client->window().isHidden());
    EXPECT_EQ(client->settings().DbRead("TWND"), "0");
    EXPECT_NE(client->settings().DbRead("width"), "");
    EXPECT_EQ(ends, 0);  // the answer to "ODCHOD" ends the program
}

TEST_F(ClientCloseTest, ClosingDuringARestartSendsNoDeparture) {
    client->Start({});
    client->dispatcher().tmrRestart().setEnabled(true);
    sched.advance(10'000);

    EXPECT_EQ(client->lifecycle().Restart(), 1);
    EXPECT_EQ(client->queue().WaitingCount(), 0u);
    EXPECT_FALSE(client->dispatcher().ShuttingDown());
    EXPECT_EQ(client->settings().DbRead("TWND"), "0");
    EXPECT_NE(client->settings().DbRead("RSTR"), "");
    EXPECT_EQ(ends, 1);
}

TEST_F(ClientCloseTest, ClosingInUpdateModeEndsAtOnce) {
    client->Start({"/n"});
    client->window().close();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(client->queue().WaitingCount(), 0u);
    EXPECT_FALSE(client->dispatcher().ShuttingDown());
}

TEST_F(ClientCloseTest, ClosingMaximisedWritesNoGeometry) {
    client->Start({});
    client->window().setWindowState(Qt::WindowMaximized);
    client->window().close();
    EXPECT_EQ(client->settings().DbRead("width"), "");
    EXPECT_TRUE(Waiting("ODCHOD"));
}

TEST_F(ClientCloseTest, SecondCopyInTheSameFolderShowsTheFirstAndEnds) {
    client->Start({});
    client->window().hide();

    int secondEnds = 0;
    ClientOptions options;
    options.programFolder = folder.path();
    options.serverUrl = "http://127.0.0.1:9/tracker.php";
    options.endProgram = [&] { ++secondEnds; };
    options.timers = &sched;
    options.transfer = &transfer;
    Client second(std::move(options));
    second.Start({});

    EXPECT_EQ(secondEnds, 1);
    EXPECT_EQ(second.queue().WaitingCount(), 0u);
    EXPECT_TRUE(second.window().isHidden());
    EXPECT_TRUE(test::WaitFor([&] { return client->window().isVisible(); }, 5000));
    EXPECT_EQ(ends, 0);
}

TEST(CloseSequence, EveryStepRunsWhenOneBeforeItFails) {
    std::vector<std::string> ran;
    const auto step = [&](const char* name, bool fails = false) {
        return [&ran, name, fails] {
            ran.emplace_back(name);
            if (fails) throw std::runtime_error(name);
        };
    };
    CloseSteps steps;
    steps.saveUserDirectory = step("directory", true);
    steps.closeUpdateWindow = step("update", true);
    steps.windowIsNormal = [] { return true; };
    steps.saveGeometry = step("geometry", true);
    steps.updateMode = []() -> bool { throw std::runtime_error("mode"); };
    steps.endProgram = step("end");
    steps.resetTaskQueue = step("reset", true);
    steps.clearWindowHandle = step("twnd", true);
    steps.restartUnderWay = [] { return false; };
    steps.departure = step("departure", true);
    steps.hideWindow = step("hide", true);
    steps.clearTray = step("tray");

    const std::vector<std::string> failed = RunCloseSequence(steps);
    EXPECT_EQ(ran, (std::vector<std::string>{"directory", "update", "geometry", "reset", "twnd", "departure",
                                             "hide", "tray"}));
    EXPECT_EQ(failed.size(), 8u);
}

}  // namespace
}  // namespace dorva
