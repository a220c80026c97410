/*
 * Reads local time from a replaceable source. SecondsClock adds the seconds since midnight to a
 * base for the date from DayBase, and it recomputes that base only when the year, month or day
 * differs from the last reading.
 */
#include "foundations/clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace dorva {

LocalTime SystemLocalTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Microseconds within the current second, as a fraction between 0 and 1.
    const double fraction =
        static_cast<double>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000) / 1e6;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
            tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction};
}

double DayBase(int year, int month, int day) {
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    constexpr double kDay = 86400;
    int before = kDaysBefore[(month - 1) % 12];
    if (month >= 3 && year % 4 == 0) ++before;
    // For example, DayBase(1981, 3, 1) is 31536000 + (495 + 59) × 86400, with no extra day because
    // 1981 is not divisible by 4.
    const int leapDays = (year - 1) / 4;  // whole days, rounded down on purpose
    return (year - 1980) * 31536000.0 + (leapDays + before + day - 1) * kDay;
}

SecondsClock::SecondsClock(Source source) : source_(std::move(source)) {}

double SecondsClock::ClockSeconds() {
    const LocalTime now = source_();
    // The fields start at 0, so the first reading always computes a base.
    if (now.year != year_ || now.month != month_ || now.day != day_) {
        year_ = now.year;
        month_ = now.month;
        day_ = now.day;
        base_ = DayBase(year_, month_, day_);
    }
    return base_ + now.secondsOfDay;
}

}  // namespace dorva
