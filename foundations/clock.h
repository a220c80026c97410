#pragma once
// ClockSeconds: a seconds clock for time-outs and running times, built from
// the local calendar date (a day base kept per date) and the time of day.
// Only differences of two readings mean anything.

#include <functional>

namespace dorva {

struct LocalTime {
    int year = 1980;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    double secondsOfDay = 0;  // since local midnight, with the fraction
};

// The system's local time.
LocalTime SystemLocalTime();

// Seconds of the day base for a date: (Y − 1980) × 31536000 + floor((Y − 1) / 4)
// days + the days before the month (one more from March in years divisible by
// 4) + the days before the day.
double DayBase(int year, int month, int day);

class SecondsClock {
public:
    using Source = std::function<LocalTime()>;

    explicit SecondsClock(Source source = SystemLocalTime);

    // Day base of the current date (recomputed when the date changes) plus
    // the seconds since local midnight.
    double ClockSeconds();

private:
    Source source_;
    int year_ = 0, month_ = 0, day_ = 0;
    double base_ = 0;
};

}  // namespace dorva
