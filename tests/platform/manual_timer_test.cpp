// Timer semantics, on the manual scheduler that every unit test runs on.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/manual_scheduler.h"

namespace dorva::test {
namespace {

struct Tick {
    std::string timer;
    std::int64_t at;
    friend bool operator==(const Tick&, const Tick&) = default;
};

void PrintTo(const Tick& tick, std::ostream* out) {
    *out << tick.timer << "@" << tick.at;
}

class ManualTimerTest : public ::testing::Test {
protected:
    std::unique_ptr<Timer> Make(const std::string& name, int interval, bool enabled = true) {
        auto timer = time.createTimer();
        timer->onTick = [this, name] { ticks.push_back({name, time.now()}); };
        timer->setInterval(interval);
        timer->setEnabled(enabled);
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
    time.advance(1000);
    EXPECT_EQ(ticks, (std::vector<Tick>{{"a", 300}, {"b", 500}, {"a", 600}, {"a", 900}, {"b", 1000}}));
    EXPECT_EQ(time.now(), 1000);
}

TEST_F(ManualTimerTest, ChangingTheIntervalOrReEnablingRestartsTheCountdown) {
    auto timer = Make("t", 1000);
    time.advance(700);
    timer->setInterval(1000);  // while enabled: a full interval from now
    time.advance(1000);
    EXPECT_EQ(ticks, (std::vector<Tick>{{"t", 1700}}));

    time.advance(300);        // 2000
    timer->setEnabled(true);  // already enabled: no change
    time.advance(700);
    EXPECT_EQ(ticks.back(), (Tick{"t", 2700}));

    time.advance(100);  // 2800
    timer->setEnabled(false);
    timer->setInterval(500);
    timer->setEnabled(true);
    time.advance(600);
    EXPECT_EQ(ticks.back(), (Tick{"t", 3300}));
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(ManualTimerTest, AHandlerThatChangesItsTimerSetsTheNextTick) {
    auto oneShot = time.createTimer();
    int shots = 0;
    oneShot->onTick = [&] {
        ++shots;
        oneShot->setEnabled(false);
    };
    oneShot->setInterval(100);
    oneShot->setEnabled(true);

    auto stretching = time.createTimer();
    std::vector<std::int64_t> at;
    stretching->onTick = [&] {
        at.push_back(time.now());
        stretching->setInterval(stretching->interval() * 2);
    };
    stretching->setInterval(100);
    stretching->setEnabled(true);

    time.advance(1000);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(at, (std::vector<std::int64_t>{100, 300, 700}));
}

TEST_F(ManualTimerTest, AHandlerMayDestroyItsOwnTimer) {
    auto timer = time.createTimer();
    timer->onTick = [&] { timer.reset(); };
    timer->setInterval(10);
    timer->setEnabled(true);
    auto other = Make("other", 15);
    time.advance(40);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(ManualTimerTest, TheClockReadsTheSameTimeLineAcrossMidnight) {
    ManualScheduler late({2026, 12, 31, 86399.5});
    SecondsClock clock(late.clockSource());
    const double before = clock.ClockSeconds();
    late.advance(1000);
    EXPECT_NEAR(clock.ClockSeconds() - before, 1.0, 1e-6);
    const LocalTime now = late.localTime();
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_NEAR(now.secondsOfDay, 0.5, 1e-9);
}

}  // namespace
}  // namespace dorva::test
