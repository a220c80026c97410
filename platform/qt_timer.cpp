#include "platform/qt_timer.h"

namespace dorva {

QtTimer::QtTimer() {
    // Millisecond intervals (the executor's 1 ms step) need the precise kind;
    // a coarse timer may stretch them by 5 %.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (onTick) onTick();
    });
}

void QtTimer::SetInterval(int ms) {
    interval_ = ms;
    if (enabled_) Restart();
}

void QtTimer::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        Restart();
    else
        timer_.stop();
}

void QtTimer::Restart() {
    // A QTimer of interval 0 would fire on every pass of the event loop; here
    // it means a timer that never fires.
    if (interval_ <= 0) {
        timer_.stop();
        return;
    }
    timer_.start(interval_);
}

std::unique_ptr<Timer> QtTimerFactory::CreateTimer() {
    return std::make_unique<QtTimer>();
}

SecondsClock::Source QtTimerFactory::ClockSource() const {
    return SystemLocalTime;
}

}  // namespace dorva
