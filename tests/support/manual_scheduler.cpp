/*
 * Timers made here register with the scheduler and drop out when destroyed; Advance steps from one
 * due tick to the next, firing the earliest armed timer and re-arming it one interval on. LocalNow
 * turns the millisecond count into a date and time of day.
 */
#include "tests/support/manual_scheduler.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace dorva::test {

class ManualScheduler::ManualTimer : public Timer {
public:
    explicit ManualTimer(ManualScheduler& scheduler) : scheduler_(scheduler) {}
    ~ManualTimer() override { scheduler_.Forget(*this); }

    // Changing the interval of a running timer restarts its countdown from now.
    void SetInterval(int ms) override {
        interval_ = ms;
        if (enabled_) scheduler_.Schedule(*this);
    }
    int Interval() const override { return interval_; }
    void SetEnabled(bool on) override {
        // Enabling an enabled timer keeps its due time, so repeated calls do not push the tick
        // back.
        if (on == enabled_) return;
        enabled_ = on;
        if (on) scheduler_.Schedule(*this);
    }
    bool Enabled() const override { return enabled_; }

    // A zero or negative interval never fires, which keeps Advance from looping forever on a timer
    // due at the same moment.
    bool Armed() const { return enabled_ && interval_ > 0; }

    std::int64_t due = 0;
    std::uint64_t order = 0;

private:
    ManualScheduler& scheduler_;
    int interval_ = 0;
    bool enabled_ = false;
};

ManualScheduler::ManualScheduler(LocalTime start) : start_(start) {}

ManualScheduler::~ManualScheduler() = default;

std::unique_ptr<Timer> ManualScheduler::CreateTimer() {
    auto timer = std::make_unique<ManualTimer>(*this);
    timers_.push_back(timer.get());
    return timer;
}

SecondsClock::Source ManualScheduler::ClockSource() const {
    return [this] { return LocalNow(); };
}

void ManualScheduler::Schedule(ManualTimer& timer) {
    timer.due = now_ + timer.Interval();
    // A rising counter breaks ties between equal due times in the order timers were scheduled.
    timer.order = nextOrder_++;
}

void ManualScheduler::Forget(ManualTimer& timer) {
    std::erase(timers_, &timer);
    // Clearing firing_ tells Advance that the handler destroyed the timer it is firing, so it is
    // not touched again.
    if (firing_ == &timer) firing_ = nullptr;
}

ManualScheduler::ManualTimer* ManualScheduler::NextDue(std::int64_t until) const {
    ManualTimer* next = nullptr;
    for (ManualTimer* timer : timers_) {
        if (!timer->Armed() || timer->due > until) continue;
        if (next == nullptr || timer->due < next->due ||
            (timer->due == next->due && timer->order < next->order)) {
            next = timer;
        }
    }
    return next;
}

void ManualScheduler::Advance(std::int64_t ms) {
    const std::int64_t until = now_ + ms;
    while (ManualTimer* timer = NextDue(until)) {
        now_ = timer->due;
        const std::uint64_t order = timer->order;
        firing_ = timer;
        if (timer->onTick) timer->onTick();
        // Unless the handler destroyed or re-armed the timer, its next tick
        // is one interval on.
        if (firing_ == timer && timer->order == order && timer->Armed()) Schedule(*timer);
        firing_ = nullptr;
    }
    // Time ends at the full amount even when the last tick came earlier.
    now_ = until;
}

LocalTime ManualScheduler::LocalNow() const {
    using namespace std::chrono;
    constexpr std::int64_t kDayMs = 86'400'000;
    // Starting at noon and advancing 13 hours: 43,200,000 + 46,800,000 = 90,000,000 ms, which is
    // one day on and 3600 s into the next day.
    const std::int64_t sinceMidnight = std::llround(start_.secondsOfDay * 1000) + now_;
    const std::int64_t days = sinceMidnight / kDayMs;
    const year_month_day date{sys_days{year{start_.year} / start_.month / start_.day} +
                              std::chrono::days{days}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<double>(sinceMidnight - days * kDayMs) / 1000.0};
}

}  // namespace dorva::test
