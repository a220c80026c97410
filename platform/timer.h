#pragma once
// Every timer of the client is a Timer: an interval in milliseconds and an
// enabled flag, nothing more. Owners get their timers from a TimerFactory, so
// the same window logic runs on Qt's event loop in the program and on virtual
// time in the tests.

#include <functional>
#include <memory>

#include "foundations/clock.h"

namespace dorva {

class Timer {
public:
    virtual ~Timer() = default;

    // While enabled, the countdown starts again from now with the new interval;
    // so "disable, set interval, enable" and a plain change of interval both
    // give a full new interval. An interval of 0 never fires.
    virtual void SetInterval(int ms) = 0;
    virtual int Interval() const = 0;

    // Enabling starts a full interval; enabling an enabled timer changes nothing.
    virtual void SetEnabled(bool on) = 0;
    virtual bool Enabled() const = 0;

    // Runs to completion on the user-interface thread. It may change this timer
    // (or any other); the next tick is then counted from that change.
    std::function<void()> onTick;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;

    // A new timer, disabled, with an interval of 0.
    virtual std::unique_ptr<Timer> CreateTimer() = 0;

    // What ClockSeconds reads, on the same time line as the timers.
    virtual SecondsClock::Source ClockSource() const = 0;
};

}  // namespace dorva
