/*
 * Gives the service the machine's real time: steady-clock seconds as a double, and the local
 * wall-clock time.
 */
#include <chrono>

#include "tracker/protocol/service_config.h"

namespace dorva::tracker {

double SystemServiceClock::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LocalTime SystemServiceClock::LocalNow() {
    return SystemLocalTime();
}

}  // namespace dorva::tracker
