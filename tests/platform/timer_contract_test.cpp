// What every Timer promises, run against both kinds: the manual timers that
// the unit tests run on and the Qt timers that the program runs on. The unit
// tests trust the manual timers to behave as the real ones; this suite is
// where that trust is earned.
//
// Real time cannot be read exactly, so each scenario asks only for the order
// of ticks of timers set going together, with wide gaps between the moments
// that decide it.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/qt_timer.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/qt_wait.h"

namespace dorva {
namespace {

// Virtual time: moves one millisecond at a time, and not at all inside a
// handler.
class ManualTimeLine {
public:
    TimerFactory& factory() { return scheduler_; }
    bool RunUntil(const std::function<bool()>& done, int limitMs) {
        for (int passed = 0; passed < limitMs && !done(); ++passed) scheduler_.Advance(1);
        return done();
    }
    void Busy(int) {}

private:
    test::ManualScheduler scheduler_;
};

// Qt's event loop in real time.
class QtTimeLine {
public:
    TimerFactory& factory() { return factory_; }
    bool RunUntil(const std::function<bool()>& done, int limitMs) { return test::WaitFor(done, limitMs); }
    void Busy(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
        }
    }

private:
    QtTimerFactory factory_;
};

template <typename TimeLine>
class TimerContract : public ::testing::Test {
protected:
    // A timer whose ticks are logged under `name`; a one-shot one disables
    // itself on its tick. `more` runs after the logging.
    std::unique_ptr<Timer> Make(const std::string& name, int interval, bool oneShot = true,
                                std::function<void(Timer&)> more = {}) {
        std::unique_ptr<Timer> timer = line.factory().CreateTimer();
        Timer* self = timer.get();
        timer->onTick = [this, self, name, oneShot, more] {
            log.push_back(name);
            if (oneShot) self->SetEnabled(false);
            if (more) more(*self);
        };
        timer->SetInterval(interval);
        timer->SetEnabled(true);
        return timer;
    }

    bool Logged(const std::string& name) const {
        return std::find(log.begin(), log.end(), name) != log.end();
    }
    bool RunUntilLogged(const std::vector<std::string>& names, int limitMs = 3000) {
        return line.RunUntil(
            [&] { return std::all_of(names.begin(), names.end(), [&](const auto& n) { return Logged(n); }); },
            limitMs);
    }

    TimeLine line;
    std::vector<std::string> log;
};

using TimeLines = ::testing::Types<ManualTimeLine, QtTimeLine>;
class TimeLineNames {
public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, ManualTimeLine> ? "ManualTimer" : "QtTimer";
    }
};
TYPED_TEST_SUITE(TimerContract, TimeLines, TimeLineNames);

TYPED_TEST(TimerContract, ANewTimerIsOffAndKeepsWhatItIsSet) {
    std::unique_ptr<Timer> timer = this->line.factory().CreateTimer();
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 0);
    timer->SetInterval(50);
    EXPECT_EQ(timer->Interval(), 50);
    EXPECT_FALSE(timer->Enabled()) << "setting the interval does not start it";
    timer->SetEnabled(true);
    EXPECT_TRUE(timer->Enabled());
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 50);
}

TYPED_TEST(TimerContract, OnlyAnEnabledTimerWithAnIntervalTicks) {
    auto off = this->Make("off", 50, false);
    off->SetEnabled(false);
    auto zero = this->Make("zero", 0, false);
    auto end = this->Make("end", 300);
    ASSERT_TRUE(this->RunUntilLogged({"end"}));
    EXPECT_EQ(this->log, (std::vector<std::string>{"end"}));
    EXPECT_TRUE(zero->Enabled());
}

TYPED_TEST(TimerContract, TicksEveryIntervalUntilStoppedFromItsHandler) {
    int ticks = 0;
    auto x = this->Make("x", 100, false, [&](Timer& self) {
        if (++ticks == 3) self.SetEnabled(false);
    });
    auto end = this->Make("end", 550);
    ASSERT_TRUE(this->RunUntilLogged({"end"}));
    EXPECT_EQ(this->log, (std::vector<std::string>{"x", "x", "x", "end"}));
    EXPECT_FALSE(x->Enabled());
    EXPECT_EQ(x->Interval(), 100);
}

// x is due at 400 ms and r at 500 ms; at 200 ms h touches x. A countdown that
// starts again puts x at 600 ms, after r.
TYPED_TEST(TimerContract, ChangingTheIntervalOrReEnablingRestartsTheCountdownButEnablingAgainDoesNot) {
    struct Case {
        const char* what;
        std::function<void(Timer&)> touch;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"disable, set interval, enable",
         [](Timer& x) {
             x.SetEnabled(false);
             x.SetInterval(400);
             x.SetEnabled(true);
         },
         {"h", "r", "x"}},
        {"set the same interval while enabled", [](Timer& x) { x.SetInterval(400); }, {"h", "r", "x"}},
        {"disable, enable",
         [](Timer& x) {
             x.SetEnabled(false);
             x.SetEnabled(true);
         },
         {"h", "r", "x"}},
        {"enable while enabled", [](Timer& x) { x.SetEnabled(true); }, {"h", "x", "r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->log.clear();
        auto x = this->Make("x", 400);
        auto h = this->Make("h", 200, true, [&](Timer&) { c.touch(*x); });
        auto r = this->Make("r", 500);
        ASSERT_TRUE(this->RunUntilLogged({"x", "r"}));
        EXPECT_EQ(this->log, c.expected);
    }
}

TYPED_TEST(TimerContract, AHandlerMayChangeItsOwnIntervalOrDestroyItsOwnTimer) {
    std::unique_ptr<Timer> x;
    int ticks = 0;
    x = this->Make("x", 100, false, [&](Timer& self) {
        if (++ticks == 1)
            self.SetInterval(400);  // next tick at 500 ms, not at 200 ms
        else
            x.reset();
    });
    auto r = this->Make("r", 300);
    auto end = this->Make("end", 800);
    ASSERT_TRUE(this->RunUntilLogged({"end"}));
    EXPECT_EQ(this->log, (std::vector<std::string>{"x", "r", "x", "end"}));
    EXPECT_EQ(x, nullptr);
}

// A handler that takes longer than several intervals of its own and of other
// timers is never interrupted by a tick.
TYPED_TEST(TimerContract, AHandlerRunsToCompletion) {
    int depth = 0, deepest = 0, slowTicks = 0;
    std::unique_ptr<Timer> slow = this->line.factory().CreateTimer();
    slow->onTick = [&] {
        deepest = std::max(deepest, ++depth);
        this->log.push_back("slow begins");
        this->line.Busy(60);
        this->log.push_back("slow ends");
        if (++slowTicks == 3) slow->SetEnabled(false);
        --depth;
    };
    slow->SetInterval(20);
    slow->SetEnabled(true);
    auto fast = this->Make("fast", 10, false);
    ASSERT_TRUE(this->line.RunUntil([&] { return slowTicks == 3; }, 3000));
    EXPECT_EQ(deepest, 1);
    for (std::size_t i = 0; i < this->log.size(); ++i)
        if (this->log[i] == "slow begins") {
            ASSERT_LT(i + 1, this->log.size());
            EXPECT_EQ(this->log[i + 1], "slow ends") << "at " << i;
        }
}

}  // namespace
}  // namespace dorva
