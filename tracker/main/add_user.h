#pragma once
// "tracker add-user": registers a user from the command line, under the
// rules "REGISTRACE" applies. It is the only way to register a name that
// "--admins" lists, so no guest can take an administrator's name.

#include <string>

#include "tracker/main/tracker_options.h"

namespace dorva::tracker {

// A new password read from `input`: from a terminal without echo, asked
// twice (the prompts go to `prompts`); otherwise one line. Throws
// std::runtime_error when there is none or the two differ.
std::string ReadNewPassword(int input, int prompts);

// Registers the user with a password from `input` (see ReadNewPassword).
// Throws std::runtime_error (StoreError for the database) with the reason.
void AddUser(const AddUserCommand& command, int input, int prompts);

}  // namespace dorva::tracker
