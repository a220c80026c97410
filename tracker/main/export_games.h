#pragma once
// "tracker export": finished games from the database as position files, one
// game to standard output or every game finished since a day into a folder.

#include <ostream>

#include "tracker/main/tracker_options.h"

namespace dorva::tracker {

// Writes what the command asks; notes (a running game, how many were
// written) go to `notes`. Throws std::runtime_error (StoreError for the
// database) with the reason, e.g. for a game that never was.
void ExportGames(const ExportCommand& command, std::ostream& out, std::ostream& notes);

}  // namespace dorva::tracker
