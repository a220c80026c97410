// The window slots on virtual time: which slot a window takes, the limits
// and their messages, exact lookups, button order and flashing.

#include "lobby/window_slots.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Any kind other than kGame is logged as "chat", so the log only ever shows these two words.
const char* KindName(SlotKind kind) {
    return kind == SlotKind::kGame ? "game" : "chat";
}

// Records what the slots make the widgets do; `activeChat` and `activeGame`
// are the windows in front (0: none), and raising a chat window makes it so.
class RecordingView : public SlotsView {
public:
    // Keeps a reference to the log. The fixture declares log before view, so the log is built
    // first and outlives it.
    explicit RecordingView(PortLog& log) : log_(log) {}

    void OpenGame(int slot, const std::string& gameId) override {
        log_.Add("open game " + std::to_string(slot) + " " + gameId);
    }
    void OpenChat(int slot, const std::string& user) override {
        log_.Add("open chat " + std::to_string(slot) + " " + user);
    }
    // Only a chat raise sets activeChat and calls onChatRaised, the way a real chat window reports
    // that it is now in front. A game raise only logs, so tests set activeGame by hand.
    void Raise(SlotKind kind, int slot) override {
        log_.Add(std::string("raise ") + KindName(kind) + " " + std::to_string(slot));
        if (kind == SlotKind::kChat) {
            activeChat = slot;
            if (onChatRaised) onChatRaised(slot);
        }
    }
    // Slots count from 1, so the 0 in activeChat or activeGame matches no slot.
    bool Active(SlotKind kind, int slot) const override {
        return kind == SlotKind::kChat ? slot == activeChat : slot == activeGame;
    }
    // With no colour the button is logged as "normal". Otherwise it is logged as "r,g,b", e.g.
    // Colour{255,128,0} gives "paint game 2 255,128,0".
    void PaintButton(SlotKind kind, int slot, std::optional<Colour> colour) override {
        std::string face = "normal";
        if (colour)
            face = std::to_string(colour->red) + "," + std::to_string(colour->green) + "," +
                   std::to_string(colour->blue);
        log_.Add(std::string("paint ") + KindName(kind) + " " + std::to_string(slot) + " " + face);
    }
    // Each place is written as slot@left, e.g. "layout game 1@0 2@173". An empty list is written
    // as "hidden", which is how tests see that a bar has been hidden.
    void LayOut(SlotKind kind, const std::vector<ButtonPlace>& places) override {
        std::string text = std::string("layout ") + KindName(kind);
        for (const ButtonPlace& place : places)
            text += " " + std::to_string(place.slot) + "@" + std::to_string(place.left);
        if (places.empty()) text += " hidden";
        log_.Add(text);
    }

    // activeChat changes when a chat is raised; activeGame changes only when a test sets it.
    int activeChat = 0;
    int activeGame = 0;
    // The real window tells the slots when it becomes the active one.
    std::function<void(int)> onChatRaised;

private:
    PortLog& log_;
};

class WindowSlotsTest : public ::testing::Test {
protected:
    // Runs after every member is built, so windows exists when its ChatActivated is wired in.
    // Raising a chat thus reaches the slots again, synchronously, from inside Raise.
    WindowSlotsTest() {
        view.onChatRaised = [this](int slot) { windows.ChatActivated(slot); };
    }

    // Called while windows is being built. The lambdas read away and trayBlinking each time they
    // are called, so a test can change those fields later. trayFlash stores its state so that
    // trayFlashing can report it back.
    SlotsHooks Hooks() {
        SlotsHooks hooks;
        hooks.showError = [this](const QString& text) { log.Add("error", text); };
        hooks.away = [this] { return away; };
        hooks.chatOpened = [this] { log.Add("chat opened"); };
        hooks.trayFlash = [this](bool on) {
            trayBlinking = on;
            log.Add(on ? "tray on" : "tray off");
        };
        hooks.trayFlashing = [this] { return trayBlinking; };
        return hooks;
    }

    void OpenGames(std::initializer_list<const char*> ids) {
        for (const char* id : ids) windows.ShowGame(id);
    }

    // The order of these members matters: windows is declared last because it takes time, view and
    // the hooks at construction.
    ManualScheduler time;
    PortLog log;
    RecordingView view{log};
    bool away = false;
    bool trayBlinking = false;
    WindowSlots windows{time, view, Hooks()};
};

// A fourth game only logs the error with the limit of 3; no open or layout call reaches the view.
// A return value of 0 means no free slot, or no window with that id.
TEST_F(WindowSlotsTest, FourthGameIsRefusedWithTheLimitAndChangesNothing) {
    OpenGames({"11", "12", "13"});
    log.Clear();
    windows.ShowGame("14");
    EXPECT_THAT(log.entries, ElementsAre("error:Maximální počet současně otevřených her je 3"));
    EXPECT_EQ(windows.GameCount(), 3);
    EXPECT_EQ(windows.GameFindFree(), 0);
    EXPECT_EQ(windows.GetFormByID("14"), 0);
}

TEST_F(WindowSlotsTest, TwentyFirstChatIsRefusedWithTheLimit) {
    // ShowChat returns the slot it used, and the first twenty partners get slots 1 to 20 in order.
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(windows.ShowChat("hrac" + std::to_string(i), false), i);
    EXPECT_EQ(log.Count("chat opened"), 20);
    log.Clear();
    // The twenty-first new partner gets 0 and only the error, with the limit of 20.
    EXPECT_EQ(windows.ShowChat("novy", false), 0);
    EXPECT_THAT(log.entries, ElementsAre("error:Maximální počet současně otevřených soukromých chatů je 20"));
    EXPECT_EQ(windows.ChatCount(), 20);
    EXPECT_EQ(windows.ChatFindFree(), 0);
    // A partner who has a window still gets it.
    EXPECT_EQ(windows.ShowChat("hrac7", false), 7);
}

// After slots 1 and 3 are freed, "d" takes slot 1, the lowest free one. The relayout lists the
// used slots in slot order, starting at left 0 and 173 apart.
TEST_F(WindowSlotsTest, FreedSlotsAreTakenLowestFirstAndButtonsStandInSlotOrder) {
    OpenGames({"a", "b", "c"});
    windows.GameClosed(1);
    windows.GameClosed(3);
    log.Clear();
    windows.ShowGame("d");
    EXPECT_EQ(windows.GetFormByID("d"), 1);
    EXPECT_THAT(log.entries, ElementsAre("open game 1 d", "layout game 1@0 2@173"));

    for (const char* user : {"u1", "u2", "u3"}) windows.ShowChat(user, false);
    windows.ChatClosed(2);
    // Closed chat slot 2 is the only free one, so u4 reuses it. Chat buttons stand 91 apart: 0,
    // 91, 182.
    EXPECT_EQ(windows.ShowChat("u4", false), 2);
    EXPECT_EQ(log.Matching("layout chat").back(), "layout chat 1@0 2@91 3@182");
}

// When the last window of a kind closes, its bar gets an empty layout, and both flash timers stop.
TEST_F(WindowSlotsTest, ClosingTheLastWindowHidesItsBar) {
    windows.ShowGame("a");
    windows.ShowChat("eva", false);
    log.Clear();
    windows.GameClosed(1);
    windows.ChatClosed(1);
    EXPECT_THAT(log.entries, ElementsAre("layout game hidden", "layout chat hidden"));
    EXPECT_FALSE(windows.tmrFlash().Enabled());
    EXPECT_FALSE(windows.tmrFlashGame().Enabled());
}

// Showing an id that already has a window only raises it: there is no open and no relayout, and
// the count stays the same.
TEST_F(WindowSlotsTest, AnOpenGameIsOnlyRaised) {
    windows.ShowGame("7");
    log.Clear();
    windows.ShowGame("7");
    EXPECT_THAT(log.entries, ElementsAre("raise game 1"));
    EXPECT_EQ(windows.GameCount(), 1);
}

// Lookups match exactly: case, trailing spaces and leading zeros all count, so "EVA", "Eva " and
// "07" find nothing.
TEST_F(WindowSlotsTest, LookupsCompareExactly) {
    EXPECT_EQ(windows.ShowChat("Eva", false), 1);
    EXPECT_EQ(windows.ShowChat("eva", false), 2);
    EXPECT_EQ(windows.GetChatFormByUser("Eva"), 1);
    EXPECT_EQ(windows.GetChatFormByUser("eva"), 2);
    EXPECT_EQ(windows.GetChatFormByUser("EVA"), 0);
    EXPECT_EQ(windows.GetChatFormByUser("Eva "), 0);
    OpenGames({"7"});
    EXPECT_EQ(windows.GetFormByID("07"), 0);
    EXPECT_EQ(windows.GetFormByID("7"), 1);
    // A freed slot no longer answers to its old identity.
    windows.ChatClosed(1);
    EXPECT_EQ(windows.GetChatFormByUser("Eva"), 0);
}

// A new chat in the background starts the flash timer. Ticks of 500 ms alternate: the first paints
// 96,96,192 and turns the tray on, the next paints the normal face.
TEST_F(WindowSlotsTest, ChatButtonFlashesUntilItsWindowIsUsed) {
    windows.ShowChat("eva", false);
    ASSERT_TRUE(windows.tmrFlash().Enabled());
    log.Clear();
    time.Advance(500);
    time.Advance(500);
    EXPECT_THAT(log.entries, ElementsAre("paint chat 1 96,96,192", "tray on", "paint chat 1 normal"));

    log.Clear();
    // The click raises the window, and the raise leads to ChatActivated through the view. The test
    // expects the normal face and tray off twice, after the raise.
    windows.ChatButtonClicked(1);
    EXPECT_THAT(log.entries, ElementsAre("raise chat 1", "paint chat 1 normal", "tray off",
                                         "paint chat 1 normal", "tray off"));
    // One more tick finds nothing to flash and the timer rests.
    time.Advance(500);
    // One tick after the click finds nothing flagged, so the timer is disabled and further time
    // logs nothing.
    EXPECT_FALSE(windows.tmrFlash().Enabled());
    log.Clear();
    time.Advance(5000);
    EXPECT_THAT(log.entries, IsEmpty());
}

// A chat shown in front is not flagged. Showing eva again while activeChat is 1 keeps it
// unflagged, but jan in the background is flagged.
TEST_F(WindowSlotsTest, ChatInFrontIsNotFlagged) {
    windows.ShowChat("eva", true);
    EXPECT_FALSE(windows.Chats().At(1)->flagged);
    time.Advance(500);
    EXPECT_FALSE(windows.tmrFlash().Enabled());
    EXPECT_FALSE(trayBlinking);
    windows.ShowChat("eva", false);
    EXPECT_FALSE(windows.Chats().At(1)->flagged);
    windows.ShowChat("jan", false);
    EXPECT_TRUE(windows.Chats().At(2)->flagged);
}

// While the user is away, every message starts the tray, even one for the window in front, and no
// button paint follows. ResumeFlashing after away clears lets the flagged jan button (slot 2)
// flash within 1000 ms.
TEST_F(WindowSlotsTest, AwayStartsTheTrayForEveryMessageAndButtonsStandStill) {
    windows.ShowChat("eva", true);
    away = true;
    trayBlinking = false;
    windows.ShowChat("eva", false);
    EXPECT_TRUE(trayBlinking) << "even for the window in front";
    windows.ShowChat("jan", false);
    // A tick that was already due completes once and stops the timer.
    time.Advance(500);
    EXPECT_FALSE(windows.tmrFlash().Enabled());
    log.Clear();
    time.Advance(2000);
    EXPECT_FALSE(log.Has("paint"));

    away = false;
    windows.ResumeFlashing();
    time.Advance(1000);
    EXPECT_TRUE(log.Has("paint chat 2 96,96,192"));
}

// Clicking jan turns the tray off, but the next tick turns it on again because eva is still
// flagged. After eva closes, a tick finds nothing and stops both the tray and the timer.
TEST_F(WindowSlotsTest, ClosingTheFlashingChatStopsTheTray) {
    windows.ShowChat("eva", false);
    windows.ShowChat("jan", false);
    time.Advance(500);
    ASSERT_TRUE(trayBlinking);
    windows.ChatButtonClicked(2);
    EXPECT_FALSE(trayBlinking);
    time.Advance(500);
    EXPECT_TRUE(trayBlinking) << "eva still waits";
    windows.ChatClosed(1);
    time.Advance(500);
    EXPECT_FALSE(trayBlinking);
    EXPECT_FALSE(windows.tmrFlash().Enabled());
}

// The game timer stays off until a flash is asked for. FlashGame's colour and the normal face
// alternate every 500 ms, and a click on the button ends the flashing.
TEST_F(WindowSlotsTest, GameButtonFlashesInTheColourItsWindowChose) {
    OpenGames({"a", "b"});
    EXPECT_FALSE(windows.tmrFlashGame().Enabled()) << "nothing to flash yet";
    windows.FlashGame(2, Colour{255, 128, 0});
    log.Clear();
    time.Advance(1000);
    EXPECT_THAT(log.entries, ElementsAre("paint game 2 255,128,0", "paint game 2 normal"));
    windows.GameButtonClicked(2);
    time.Advance(500);
    EXPECT_FALSE(windows.tmrFlashGame().Enabled());
    // Slots that are not in use ignore the wish.
    windows.FlashGame(3, Colour{1, 2, 3});
    EXPECT_FALSE(windows.tmrFlashGame().Enabled());
}

// SetGameButton paints the colour at once and starts the timer while the game is not in front.
TEST_F(WindowSlotsTest, AGameButtonFlashesOnlyWhileItsWindowIsNotInFront) {
    OpenGames({"a", "b"});
    log.Clear();
    windows.SetGameButton(1, Colour{0, 255, 0});
    EXPECT_THAT(log.entries, ElementsAre("paint game 1 0,255,0")) << "the colour shows at once";
    EXPECT_TRUE(windows.tmrFlashGame().Enabled());

    // With game 1 in front, the same call paints the normal face, and the timer stops after the
    // next tick.
    view.activeGame = 1;
    log.Clear();
    windows.SetGameButton(1, Colour{0, 255, 0});
    EXPECT_THAT(log.entries, ElementsAre("paint game 1 normal"));
    time.Advance(500);
    EXPECT_FALSE(windows.tmrFlashGame().Enabled());

    view.activeGame = 0;
    windows.SetGameButton(2, Colour{0, 255, 0});
    log.Clear();
    // std::nullopt puts back the normal face, even on a button that was just flashing.
    windows.SetGameButton(2, std::nullopt);
    EXPECT_THAT(log.entries, ElementsAre("paint game 2 normal")) << "no colour: the usual face";
}

}  // namespace
}  // namespace dorva::test
