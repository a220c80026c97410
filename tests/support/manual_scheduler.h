#pragma once
// Virtual time for unit tests: the timers and the ClockSeconds clock of the
// code under test run on a time line that moves only when the test says so.
// The scheduler must outlive its timers.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundations/clock.h"
#include "platform/timer.h"

namespace dorva::test {

class ManualScheduler : public TimerFactory {
public:
    // Virtual time 0 is `start` in local time (by default 14 March 2026, noon).
    explicit ManualScheduler(LocalTime start = {2026, 3, 14, 12 * 3600.0});
    ~ManualScheduler() override;
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;

    std::unique_ptr<Timer> CreateTimer() override;
    SecondsClock::Source ClockSource() const override;

    // Moves time on by `ms`, firing every tick that falls due on the way in
    // time order (equal times: in the order the timers were set going), each
    // at its own moment and to completion.
    void Advance(std::int64_t ms);

    // Milliseconds since virtual time 0.
    std::int64_t Now() const { return now_; }
    LocalTime LocalNow() const;

private:
    class ManualTimer;
    friend class ManualTimer;

    void Schedule(ManualTimer& timer);
    void Forget(ManualTimer& timer);
    ManualTimer* NextDue(std::int64_t until) const;

    LocalTime start_;
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<ManualTimer*> timers_;
    ManualTimer* firing_ = nullptr;
};

}  // namespace dorva::test
