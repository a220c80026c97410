// The main window on virtual time: how long each bar takes to slide in, the
// error bar's life, the forms; and the logic that writes its settings.

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <string>

#include "lobby/main_window_settings.h"
#include "lobby/widgets/frm_h.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

// A bare frmH on a manual scheduler, without a client, so no settings file is involved.
class MainWindowTest : public ::testing::Test {
protected:
    // Advances one 50 ms step at a time until the slide stops; its tick count.
    int TicksUntilStopped(const SlideIn& slide) { return TicksWhile(slide.AnimationTimer()); }

    // Advances 50 ms at a time while the timer runs; the ticks it took.
    int TicksWhile(const Timer& timer) {
        int ticks = 0;
        // Each step advances by the timer's own interval. The cap of 1000 ends the loop if a timer
        // never stops.
        while (timer.Enabled() && ticks < 1000) {
            sched.Advance(timer.Interval());
            ++ticks;
        }
        return ticks;
    }

    test::ManualScheduler sched;
    frmH window{sched};
    frmHProbe probe{window};
    const frmHProbe::Controls& c = probe.Widgets();
};

TEST_F(MainWindowTest, EachBarSlidesInWithItsOwnNumberOfTicks) {
    struct Case {
        const char* bar;
        std::function<void()> show;
        std::function<const SlideIn&()> slide;
        SlideBar* widget;
        int ticks;
    };
    const Case cases[] = {
        {"sign-in", [&] { window.ShowLogin(); }, [&]() -> const SlideIn& { return probe.LoginSlide(); },
         c.pctLogin, 21},
        {"registration", [&] { window.ShowRegistration(); },
         [&]() -> const SlideIn& { return probe.RegSlide(); }, c.pctReg, 22},
        {"status", [&] { window.ShowInfo(); }, [&]() -> const SlideIn& { return probe.InfoSlide(); },
         c.pctInfo, 27},
        {"lobby panel", [&] { window.ShowRightPanel(); },
         [&]() -> const SlideIn& { return probe.RightPanelSlide(); }, c.pctPanel, 19},
        {"top 100", [&] { window.ShowStats(); }, [&]() -> const SlideIn& { return probe.StatsSlide(); },
         c.pctStats, 21},
    };
    // Each bar is visible at size 0 at once, stops after its own tick count and ends at FullSize.
    for (const Case& bar : cases) {
        SCOPED_TRACE(bar.bar);
        bar.show();
        EXPECT_TRUE(bar.widget->isVisibleTo(&window));
        EXPECT_EQ(bar.widget->Size(), 0);
        EXPECT_EQ(TicksUntilStopped(bar.slide()), bar.ticks);
        EXPECT_EQ(bar.widget->Size(), bar.widget->FullSize());
    }
}

TEST_F(MainWindowTest, SignInAndRegistrationBarsReplaceEachOther) {
    window.ShowLogin();
    window.LoginFormEnabled(false);
    emit c.lblNewAccount->Clicked();
    EXPECT_TRUE(c.pctLogin->isHidden());
    EXPECT_FALSE(c.pctReg->isHidden());
    c.cmdBack->click();
    EXPECT_TRUE(c.pctReg->isHidden());
    EXPECT_FALSE(c.pctLogin->isHidden());
    EXPECT_TRUE(c.cmdLogin->isEnabled());
}

TEST_F(MainWindowTest, OpeningTheTopHundredAgainDoesNotShrinkIt) {
    window.ShowStats();
    TicksUntilStopped(probe.StatsSlide());
    window.ShowStats();
    // A second ShowStats on a fully open panel keeps it at 181 and stops after one tick.
    EXPECT_EQ(c.pctStats->Size(), 181);
    EXPECT_EQ(TicksUntilStopped(probe.StatsSlide()), 1);
    EXPECT_EQ(c.pctStats->Size(), 181);
}

TEST_F(MainWindowTest, ErrorBarSlidesInStaysTenSecondsAndShrinksInEighteenTicks) {
    // The virtual clock starts at 12:00:00, and 3,723,000 ms is 1 h 2 min 3 s.
    sched.Advance(3'723'000);  // 13:02:03
    window.ShowError(QStringLiteral("Nepodařilo se připojit k serveru & co."));
    EXPECT_EQ(c.lblError->text(), QStringLiteral("Nepodařilo se připojit k serveru & co."));
    // Plain text keeps the "&" literal.
    EXPECT_EQ(c.lblError->textFormat(), Qt::PlainText);
    EXPECT_EQ(c.lblTime->text(), QStringLiteral("13:02:03"));
    EXPECT_FALSE(c.pctError->isHidden());
    EXPECT_EQ(TicksWhile(probe.ErrorBar().tmrShowError()), 21);
    EXPECT_EQ(c.pctError->Size(), 37);

    // The first shrinking tick comes after 10 s. The interval then drops to 50 for 17 more ticks,
    // 18 in all, and goes back to 10,000 for the next error.
    const Timer& hide = probe.ErrorBar().tmrHideError();
    EXPECT_TRUE(hide.Enabled());
    sched.Advance(9'999);
    EXPECT_EQ(c.pctError->Size(), 37);
    sched.Advance(1);  // the first of the shrinking ticks
    EXPECT_LT(c.pctError->Size(), 37);
    EXPECT_EQ(hide.Interval(), 50);
    EXPECT_EQ(1 + TicksWhile(hide), 18);
    EXPECT_TRUE(c.pctError->isHidden());
    EXPECT_EQ(c.pctError->Size(), 0);
    EXPECT_EQ(hide.Interval(), 10'000);
}

TEST_F(MainWindowTest, SecondErrorWhileSlidingInStartsAgainFromNothing) {
    window.ShowError(QStringLiteral("první"));
    // 10 ticks of 50 ms grow the bar partway. The extra 1000 ms gives 1.5 s after 12:00:00 in all,
    // which shows as 12:00:01.
    sched.Advance(10 * 50);
    EXPECT_GT(c.pctError->Size(), 10);
    sched.Advance(1'000);  // both the text and the time change
    window.ShowError(QStringLiteral("druhá"));
    EXPECT_EQ(c.pctError->Size(), 0);
    EXPECT_EQ(c.lblError->text(), QStringLiteral("druhá"));
    EXPECT_EQ(c.lblTime->text(), QStringLiteral("12:00:01"));
    EXPECT_EQ(TicksWhile(probe.ErrorBar().tmrShowError()), 21);
}

// OK hides the bar, yet the slide timer runs to its end. The hide timer then runs its 10 s and its
// 17 shrinking ticks and stops.
TEST_F(MainWindowTest, OkHidesTheBarAtOnceAndLeavesTheRunningTimerAlone) {
    window.ShowError(QStringLiteral("chyba"));
    sched.Advance(5 * 50);
    c.cmdErrOk->click();
    EXPECT_TRUE(c.pctError->isHidden());
    EXPECT_TRUE(probe.ErrorBar().tmrShowError().Enabled());
    TicksWhile(probe.ErrorBar().tmrShowError());
    EXPECT_TRUE(probe.ErrorBar().tmrHideError().Enabled());
    sched.Advance(10'000 + 17 * 50);
    EXPECT_FALSE(probe.ErrorBar().tmrHideError().Enabled());
    EXPECT_TRUE(c.pctError->isHidden());
}

// A new message during the 10-second wait gets its own full time instead of
// vanishing with the old one.
TEST_F(MainWindowTest, NewErrorDuringTheWaitIsShownForItsFullTime) {
    window.ShowError(QStringLiteral("stará"));
    TicksWhile(probe.ErrorBar().tmrShowError());
    sched.Advance(9'000);
    // A new error at 9 s stops the pending hide timer. After its own slide, 9,999 ms later, the
    // bar is still full.
    window.ShowError(QStringLiteral("nová"));
    EXPECT_FALSE(probe.ErrorBar().tmrHideError().Enabled());
    TicksWhile(probe.ErrorBar().tmrShowError());
    sched.Advance(9'999);
    EXPECT_EQ(c.pctError->Size(), 37);
    EXPECT_FALSE(c.pctError->isHidden());
}

TEST_F(MainWindowTest, FormsAreEnabledAndDisabledAsAWhole) {
    window.LoginFormEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{c.txtUnm, c.txtPW, c.cmdLogin, c.lblNewAccount, c.ckSP})
        EXPECT_FALSE(w->isEnabled());
    window.RegFormEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{c.txtRegName, c.txtRegPW1, c.txtRegPW2, c.optMuz,
                                                      c.optZena, c.cmdBack, c.cmdReg})
        EXPECT_FALSE(w->isEnabled());
    // The email box is not part of the registration group that RegFormEnabled switches.
    EXPECT_TRUE(c.txtEmail->isEnabled());
    window.RCFormEnabled(false);
    EXPECT_FALSE(c.txtNewGame->isEnabled());
    EXPECT_FALSE(c.cmdCreate->isEnabled());
}

TEST_F(MainWindowTest, BoxesCarryWindows1250Data) {
    // SignInName gives Windows-1250 bytes with the spaces kept, and SetUserLabel turns such bytes
    // back into text.
    c.txtUnm->setText(QStringLiteral(" Žofka "));
    EXPECT_EQ(window.SignInName(),
              " \x8e"
              "ofka ");
    window.SetUserLabel(
        "\x8e"
        "ofka (5)");
    EXPECT_EQ(c.lblUNm->text(), QStringLiteral("Žofka (5)"));
}

// A handle that could not be written is written at the next activation, not
// taken for the one on disk.
TEST(MainWindowSettings, FailedHandleWriteIsTriedAgain) {
    test::TempDir folder;
    // The "later" subfolder does not exist yet, so the first write of 42 fails. Once it is
    // created, the same handle is written, so a failed write is not remembered as done.
    const std::string sub = folder.File("later");
    DbStore store(sub + "/dorva.ddb");
    MainWindowSettings settings(store);
    settings.WindowActivated(42);
    EXPECT_EQ(store.DbRead("TWND"), "");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(sub)));
    settings.WindowActivated(42);
    EXPECT_EQ(store.DbRead("TWND"), "42");
}

}  // namespace
}  // namespace dorva
