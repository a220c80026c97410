// Timer semantics, on the manual scheduler that every unit test runs on.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/manual_scheduler.h"

namespace dorva::test {
namespace {

// One recorded tick: the timer that fired and the scheduler's Now() at that moment; the defaulted
// == lets whole lists of ticks be compared.
struct Tick {
    std::string timer;
    std::int64_t at;
    friend bool operator==(const Tick&, const Tick&) = default;
};

// Lets gtest print a tick as name@time in failure messages.
void PrintTo(const Tick& tick, std::ostream* out) {
    *out << tick.timer << "@" << tick.at;
}

class ManualTimerTest : public ::testing::Test {
protected:
    // Creates a timer on the manual scheduler that records a Tick under name each time it fires,
    // then sets its interval and enabled state in that order.
    std::unique_ptr<Timer> Make(const std::string& name, int interval, bool enabled = true) {
        auto timer = time.CreateTimer();
        timer->onTick = [this, name] { ticks.push_back({name, time.Now()}); };
        timer->SetInterval(interval);
        timer->SetEnabled(enabled);
        return timer;
    }

    ManualScheduler time;
    std::vector<Tick> ticks;
};

TEST_F(ManualTimerTest, TicksOfSeveralTimersComeInTimeOrderAtTheirOwnMoments) {
    auto a = Make("a", 300);
    auto b = Make("b", 500);
    auto off = Make("off", 100, false);
    auto zero = Make("zero", 0);
    // a fires at 300, 600 and 900 and b at 500 and 1000, merged in time order; a tick due exactly
    // at the end of Advance is included, while the disabled and the zero-interval timers never
    // fire.
    time.Advance(1000);
    EXPECT_EQ(ticks, (std::vector<Tick>{{"a", 300}, {"b", 500}, {"a", 600}, {"a", 900}, {"b", 1000}}));
    EXPECT_EQ(time.Now(), 1000);
}

TEST_F(ManualTimerTest, ChangingTheIntervalOrReEnablingRestartsTheCountdown) {
    auto timer = Make("t", 1000);
    time.Advance(700);
    timer->SetInterval(1000);  // while enabled: a full interval from now
    time.Advance(1000);
    EXPECT_EQ(ticks, (std::vector<Tick>{{"t", 1700}}));

    time.Advance(300);        // 2000
    timer->SetEnabled(true);  // already enabled: no change
    time.Advance(700);
    // Re-enabling at 2000 kept the running countdown: 1700 plus 1000 gives 2700.
    EXPECT_EQ(ticks.back(), (Tick{"t", 2700}));

    time.Advance(100);  // 2800
    timer->SetEnabled(false);
    timer->SetInterval(500);
    timer->SetEnabled(true);
    time.Advance(600);
    // The new countdown starts at 2800: 2800 plus 500 gives 3300.
    EXPECT_EQ(ticks.back(), (Tick{"t", 3300}));
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(ManualTimerTest, AHandlerThatChangesItsTimerSetsTheNextTick) {
    auto oneShot = time.CreateTimer();
    int shots = 0;
    oneShot->onTick = [&] {
        ++shots;
        oneShot->SetEnabled(false);
    };
    oneShot->SetInterval(100);
    oneShot->SetEnabled(true);

    auto stretching = time.CreateTimer();
    std::vector<std::int64_t> at;
    stretching->onTick = [&] {
        at.push_back(time.Now());
        stretching->SetInterval(stretching->Interval() * 2);
    };
    stretching->SetInterval(100);
    stretching->SetEnabled(true);

    // stretching doubles its interval on each tick: 100, then 100+200=300, then 300+400=700; the
    // next would be 1500, past the end.
    time.Advance(1000);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(at, (std::vector<std::int64_t>{100, 300, 700}));
}

TEST_F(ManualTimerTest, AHandlerMayDestroyItsOwnTimer) {
    auto timer = time.CreateTimer();
    timer->onTick = [&] { timer.reset(); };
    timer->SetInterval(10);
    timer->SetEnabled(true);
    auto other = Make("other", 15);
    // timer fires at 10 and destroys itself; other fires at 15 and 30, so two ticks are logged and
    // Advance carries on without the destroyed timer.
    time.Advance(40);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(ManualTimerTest, TheClockReadsTheSameTimeLineAcrossMidnight) {
    // Starts half a second before midnight at the end of a year; Advance counts milliseconds, so
    // 1000 moves the clock one second and the local time to half a second into the first day of
    // the next year.
    ManualScheduler late({2026, 12, 31, 86399.5});
    SecondsClock clock(late.ClockSource());
    const double before = clock.ClockSeconds();
    late.Advance(1000);
    EXPECT_NEAR(clock.ClockSeconds() - before, 1.0, 1e-6);
    const LocalTime now = late.LocalNow();
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_NEAR(now.secondsOfDay, 0.5, 1e-9);
}

}  // namespace
}  // namespace dorva::test
