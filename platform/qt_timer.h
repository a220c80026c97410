/*
 * QtTimer keeps its interval and enabled flag itself and starts the QTimer only when it is enabled
 * with a positive interval, so a disabled timer or one of interval 0 stays stopped; the factory's
 * clock reads system local time.
 */
#pragma once
// The program's timers: a QTimer behind the Timer interface.

#include <QTimer>

#include "platform/timer.h"

namespace dorva {

class QtTimer : public Timer {
public:
    QtTimer();

    void SetInterval(int ms) override;
    int Interval() const override { return interval_; }
    void SetEnabled(bool on) override;
    bool Enabled() const override { return enabled_; }

private:
    void Restart();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
};

class QtTimerFactory : public TimerFactory {
public:
    std::unique_ptr<Timer> CreateTimer() override;
    SecondsClock::Source ClockSource() const override;
};

}  // namespace dorva
