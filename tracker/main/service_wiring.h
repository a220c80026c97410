#pragma once
// The one place where the program chooses the game service behind the HTTP
// server.

#include <memory>

#include "tracker/main/tracker_options.h"
#include "tracker/protocol/game_archive.h"
#include "tracker/protocol/log_sink.h"
#include "tracker/protocol/request_handler.h"

namespace dorva::tracker {

// The service with everything it owns (its store, its clock). Destroyed
// after the server has stopped, which closes the store.
class GameService {
public:
    virtual ~GameService() = default;
    virtual RequestHandler& Handler() = 0;
    virtual GameArchive& Archive() = 0;
    // Called about once a second while serving, for what expires with
    // nobody asking (presence, sessions, move limits).
    virtual void Tick() {}
};

// The service for the options (database, versions, administrators), which
// logs its store's failures to `log`.
std::unique_ptr<GameService> MakeGameService(const ServeOptions& options, LogSink log);

}  // namespace dorva::tracker
