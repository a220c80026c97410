#include "tracker/protocol/service_time.h"

#include "foundations/helpers.h"

namespace dorva::tracker {

std::string ServiceTime::Dated() const {
    const long long seconds = static_cast<long long>(local.secondsOfDay);
    return std::to_string(local.day) + "." + std::to_string(local.month) + "." + std::to_string(local.year) +
           " " + std::to_string(seconds / 3600) + ":" + PadLeft(seconds / 60 % 60, 2) + ":" +
           PadLeft(seconds % 60, 2);
}

// Days from the civil date (proleptic Gregorian), by eras of 400 years.
long long ServiceTime::Day() const {
    const long long y = local.year - (local.month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (local.month + (local.month > 2 ? -3 : 9)) + 2) / 5 + local.day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // A clock driven past midnight without a new date still counts the days.
    return era * 146097 + dayOfEra - 719468 + static_cast<long long>(local.secondsOfDay / 86400);
}

}  // namespace dorva::tracker
