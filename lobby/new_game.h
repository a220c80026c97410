#pragma once
// The "Nová hra" box of the lobby panel: the typed name becomes the name the
// game is created under, and "CGAME" asks the server for it. The reply (or
// the task's failure) enables the box again.

#include <string>
#include <string_view>

#include "serverlink/ports/bars_port.h"
#include "serverlink/task_queue.h"

namespace dorva {

// Spaces cut off at both ends, every space left inside becomes "_". Nothing
// else is checked: the box already takes at most 20 characters.
std::string NewGameName(std::string_view typed);

// cmdCreate: the box is disabled, "CGAME" with the name is queued signed.
// The name as sent, for the box to show.
std::string CreateGame(TaskQueue& queue, BarsPort& bars, std::string_view typed);

}  // namespace dorva
