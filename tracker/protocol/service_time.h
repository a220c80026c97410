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
};

}  // namespace dorva::tracker
