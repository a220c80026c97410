#include "tracker/protocol/service_time.h"

#include "foundations/helpers.h"

namespace dorva::tracker {

std::string ServiceTime::Dated() const {
    const long long seconds = static_cast<long long>(local.secondsOfDay);
    return std::to_string(local.day) + "." + std::to_string(local.month) + "." + std::to_string(local.year) +
           " " + std::to_string(seconds / 3600) + ":" + PadLeft(seconds / 60 % 60, 2) + ":" +
           PadLeft(seconds % 60, 2);
}

}  // namespace dorva::tracker
