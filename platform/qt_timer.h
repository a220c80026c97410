#pragma once
// The program's timers: a QTimer behind the Timer interface.

#include <QTimer>

#include "platform/timer.h"

namespace dorva {

class QtTimer : public Timer {
public:
    QtTimer();

    void setInterval(int ms) override;
    int interval() const override { return interval_; }
    void setEnabled(bool on) override;
    bool enabled() const override { return enabled_; }

private:
    void Restart();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
};

class QtTimerFactory : public TimerFactory {
public:
    std::unique_ptr<Timer> createTimer() override;
    SecondsClock::Source clockSource() const override;
};

}  // namespace dorva
