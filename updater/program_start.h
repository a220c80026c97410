#pragma once
// Starting the next program of an update: detached from the updater (a
// session of its own, nobody waits for it), in the program folder, with no
// input. The updater ends right after, so the program outlives it.

#include <string>
#include <system_error>
#include <vector>

namespace dorva {

// Starts `program` (a path) with `arguments` in `folder`. An error when it
// cannot be started: missing, not executable, or not a format the system
// runs.
[[nodiscard]] std::error_code StartDetached(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            const std::string& folder);

// The folder of the running executable ("" when the system does not say).
std::string ExecutableFolder();

}  // namespace dorva
