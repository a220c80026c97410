#pragma once
// The time of the request being handled, set once per request and read by
// every part of the service.

#include <string>

#include "foundations/clock.h"

namespace dorva::tracker {

struct ServiceTime {
    double now = 0;  // steady seconds
    LocalTime local;

    // The local time as messages and results carry it: "13.12.2026 9:05:03".
    std::string Dated() const;
    // The local date as days since 1.1.1970, for what is kept by the day.
    long long Day() const;
};

}  // namespace dorva::tracker
