#include "platform/start_window.h"

#include <cstdlib>
#include <cstring>

namespace dorva {

bool TakeStartMinimised() {
    const char* value = std::getenv(kStartStateVariable);
    const bool minimised = value != nullptr && std::strcmp(value, kStartMinimised) == 0;
    // Programs this copy starts in turn get a state of their own or none.
    ::unsetenv(kStartStateVariable);
    return minimised;
}

}  // namespace dorva
