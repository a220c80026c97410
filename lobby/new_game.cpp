/*
 * Turns the typed text into a game name and queues the create request. The form stays disabled
 * until the reply enables it again.
 */
#include "lobby/new_game.h"

#include <algorithm>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"

namespace dorva {

std::string NewGameName(std::string_view typed) {
    const std::size_t first = typed.find_first_not_of(' ');
    // Empty or all-space input gives an empty name, which CreateGame still queues.
    if (first == std::string_view::npos) return {};
    const std::size_t last = typed.find_last_not_of(' ');
    // For example, "  my game  " becomes "my_game". Only spaces are trimmed or replaced; tabs
    // stay.
    std::string name(typed.substr(first, last - first + 1));
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

std::string CreateGame(TaskQueue& queue, BarsPort& bars, std::string_view typed) {
    std::string name = NewGameName(typed);
    bars.RCFormEnabled(false);
    queue.QueueRequest(MakeTag(key::kCommand, cmd::kCreateGame) + MakeTag(key::kGameName, name), true,
                       cmd::kCreateGame);
    return name;
}

}  // namespace dorva
