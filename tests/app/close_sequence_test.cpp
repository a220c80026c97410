// Closing the main window through the client's real object graph on virtual
// time: the departure "ODCHOD" as the only task, none during a restart or in
// update mode, and every step run even when one before it fails. And the
// settings the window causes to be written (the sound switch, "AutoLog",
// "TWND", the geometry keys), and how often the settings file is written.

#include "lobby/widgets/close_sequence.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/client.h"
#include "tests/support/file_write_counter.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_client.h"

namespace dorva {
namespace {

// Builds a fresh Client for each test on virtual time, with a ScriptedTransfer driven by the same
// manual scheduler. The end callback only counts how often the program asks to end, so a test can
// tell an immediate end from one still waiting for an answer.
class ClientCloseTest : public ::testing::Test {
protected:
    ClientCloseTest() {
        // The client is built in the body because its options refer to folder, sched and transfer,
        // and the lambda captures this to count ends.
        client =
            std::make_unique<Client>(test::VirtualClientOptions(folder, sched, transfer, [this] { ++ends; }));
    }

    // Matches by substring of the item name, so "ODCHOD" is found in any waiting task whose name
    // contains it.
    bool Waiting(const std::string& command) const {
        for (const QueueItem& item : client->Queue().Waiting())
            if (item.name.find(command) != std::string::npos) return true;
        return false;
    }

    test::TempDir folder;
    test::ManualScheduler sched;
    test::ScriptedTransfer transfer{sched};
    int ends = 0;
    // Held by pointer so it can be built after the members its options use; being declared last,
    // it is destroyed before them.
    std::unique_ptr<Client> client;
};

// Start queues the arrival and activation writes the handle. Close must then leave the departure
// as the one waiting task, hide the window, write TWND back to 0 and store the geometry, without
// ending yet.
TEST_F(ClientCloseTest, ClosingSendsDepartureAsTheOnlyTask) {
    client->Start({});
    ASSERT_TRUE(Waiting("PRICHOD"));
    frmHProbe(client->Window()).Activate();
    client->Window().close();

    ASSERT_EQ(client->Queue().WaitingCount(), 1u);
    EXPECT_TRUE(Waiting("ODCHOD"));
    EXPECT_TRUE(client->ReplyDispatcher().ShuttingDown());
    EXPECT_TRUE(client->Window().isHidden());
    EXPECT_EQ(client->Settings().DbRead("TWND"), "0");
    EXPECT_NE(client->Settings().DbRead("width"), "");
    EXPECT_EQ(ends, 0);  // the answer to "ODCHOD" ends the program
}

// Enabling the restart timer and advancing 10 s takes the restart path. Restart() counts one, RSTR
// is written, the program ends once and no task is queued, so no departure is sent.
TEST_F(ClientCloseTest, ClosingDuringARestartSendsNoDeparture) {
    client->Start({});
    client->ReplyDispatcher().tmrRestart().SetEnabled(true);
    sched.Advance(10'000);

    EXPECT_EQ(client->Lifecycle().Restart(), 1);
    EXPECT_EQ(client->Queue().WaitingCount(), 0u);
    EXPECT_FALSE(client->ReplyDispatcher().ShuttingDown());
    EXPECT_EQ(client->Settings().DbRead("TWND"), "0");
    EXPECT_NE(client->Settings().DbRead("RSTR"), "");
    EXPECT_EQ(ends, 1);
}

// The "/n" argument starts update mode, in which closing calls the end callback directly with
// nothing queued and no shutdown under way.
TEST_F(ClientCloseTest, ClosingInUpdateModeEndsAtOnce) {
    client->Start({"/n"});
    client->Window().close();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(client->Queue().WaitingCount(), 0u);
    EXPECT_FALSE(client->ReplyDispatcher().ShuttingDown());
}

// Width stays unset for a maximised window, yet the departure still goes out.
TEST_F(ClientCloseTest, ClosingMaximisedWritesNoGeometry) {
    client->Start({});
    client->Window().setWindowState(Qt::WindowMaximized);
    client->Window().close();
    EXPECT_EQ(client->Settings().DbRead("width"), "");
    EXPECT_TRUE(Waiting("ODCHOD"));
}

// A second client in the folder the first already runs in ends at once, queues nothing and stays
// hidden. The first window, hidden beforehand, is polled for up to 5 s until it becomes visible.
TEST_F(ClientCloseTest, SecondCopyInTheSameFolderShowsTheFirstAndEnds) {
    client->Start({});
    client->Window().hide();

    int secondEnds = 0;
    Client second(test::VirtualClientOptions(folder, sched, transfer, [&] { ++secondEnds; }));
    second.Start({});

    EXPECT_EQ(secondEnds, 1);
    EXPECT_EQ(second.Queue().WaitingCount(), 0u);
    EXPECT_TRUE(second.Window().isHidden());
    EXPECT_TRUE(test::WaitFor([&] { return client->Window().isVisible(); }, 5000));
    EXPECT_EQ(ends, 0);
}

// The window as the client wires it to the settings file.
class WindowSettingsTest : public ClientCloseTest {
protected:
    frmH& window() { return client->Window(); }
    std::string Setting(std::string_view key) { return client->Settings().DbRead(key); }

    // Counts the writes of dorva.ddb in the test folder; Reset starts the count again.
    test::FileWriteCounter writes{folder.Path(), "dorva.ddb"};
};

// SetSoundChecked and SetAutoSignIn only set the controls. Only the menu trigger and the checkbox
// click write: SND goes to "NE" on the first trigger and "JO" on the second, and AutoLog goes to
// "0" and then "1".
TEST_F(WindowSettingsTest, SoundAndAutoSignInAreWrittenOnlyWhenTheUserTogglesThem) {
    frmHProbe probe(window());
    window().SetSoundChecked(true);
    window().SetAutoSignIn(true);
    EXPECT_EQ(Setting("SND"), "");
    EXPECT_EQ(Setting("AutoLog"), "");
    probe.Widgets().mnuSound->trigger();
    EXPECT_FALSE(window().SoundEnabled());
    EXPECT_EQ(Setting("SND"), "NE");
    probe.Widgets().mnuSound->trigger();
    EXPECT_EQ(Setting("SND"), "JO");
    probe.Widgets().ckSP->click();
    EXPECT_EQ(Setting("AutoLog"), "0");
    probe.Widgets().ckSP->click();
    EXPECT_EQ(Setting("AutoLog"), "1");
}

// Every write of the settings file is flushed to the disk; a window that is
// clicked into all day must not write it each time.
TEST_F(WindowSettingsTest, ActivationsWriteTheWindowHandleOnlyWhenItChanged) {
    frmHProbe probe(window());
    const std::string handle = std::to_string(window().NativeHandle());
    // Three activations with the same handle cause one write in all.
    for (int i = 0; i < 3; ++i) probe.Activate();
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(Setting("TWND"), handle);

    window().close();
    EXPECT_EQ(Setting("TWND"), "0");
    writes.Reset();
    // After the close, the stored value is 0, so this activation writes again.
    probe.Activate();  // any handle differs from the 0 written at the close
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(Setting("TWND"), std::to_string(window().NativeHandle()));
}

// The stored values come from frameGeometry, not from the rectangle passed to setGeometry, times
// 15. For example, a frame 700 px wide is stored as 10500.
TEST_F(WindowSettingsTest, ClosingWritesTheGeometryInTwipsInOneWrite) {
    client->Start({});
    window().setGeometry(100, 60, 700, 500);
    const QRect frame = window().frameGeometry();
    writes.Reset();
    window().close();
    EXPECT_EQ(writes.Count(), 2);  // the four geometry keys, then "TWND" = 0
    EXPECT_EQ(Setting("left"), std::to_string(frame.x() * 15));
    EXPECT_EQ(Setting("top"), std::to_string(frame.y() * 15));
    EXPECT_EQ(Setting("width"), std::to_string(frame.width() * 15));
    EXPECT_EQ(Setting("height"), std::to_string(frame.height() * 15));
    EXPECT_EQ(Setting("TWND"), "0");
}

TEST_F(WindowSettingsTest, ClosingMinimisedOrMaximisedWritesNoGeometry) {
    for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        SCOPED_TRACE(state);
        // Width is seeded with "1" on each round, so an untouched key can be told from a written
        // one; the assertion requires DbWrite to report false here.
        ASSERT_FALSE(client->Settings().DbWrite("width", "1"));
        window().setWindowState(state);
        window().close();
        EXPECT_EQ(Setting("width"), "1");
        EXPECT_EQ(Setting("TWND"), "0");
    }
}

// Each step records its name and throws if marked to fail. updateMode throws, so "end" never runs,
// while restartUnderWay is false, so the departure runs.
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
    steps.releaseInstance = step("release", true);
    steps.restartUnderWay = [] { return false; };
    steps.departure = step("departure", true);
    steps.hideWindow = step("hide", true);
    steps.clearTray = step("tray");

    // The failures are directory, update, geometry, mode, reset, twnd, release, departure and
    // hide, which makes 9. "end" never ran and "tray" did not throw.
    const std::vector<std::string> failed = RunCloseSequence(steps);
    EXPECT_EQ(ran, (std::vector<std::string>{"directory", "update", "geometry", "reset", "twnd", "release",
                                             "departure", "hide", "tray"}));
    EXPECT_EQ(failed.size(), 9u);
}

}  // namespace
}  // namespace dorva
