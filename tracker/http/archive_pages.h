#pragma once
// "/games/": the read-only web pages of the finished games. The list of the
// last 100, one game's page with its board replayed move by move, and the
// game's position file ("/games/12-3.psq") and JSON ("/games/12-3.json").
// Plain HTML, CSS and a little JavaScript served from here, no outside
// resources; every name is escaped, since names come from users, and the
// pages carry a Content-Security-Policy that allows nothing else.

#include <string_view>

#include "tracker/http/http_reply.h"
#include "tracker/protocol/game_archive.h"

namespace dorva::tracker {

inline constexpr std::size_t kArchiveListLength = 100;

// The reply for a path under "/games" (the path without its query).
HttpReply ArchiveReply(std::string_view path, GameArchive& archive);

}  // namespace dorva::tracker
