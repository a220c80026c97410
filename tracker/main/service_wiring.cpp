#include "tracker/main/service_wiring.h"

#include "tracker/protocol/service_config.h"
#include "tracker/protocol/tracker_service.h"
#include "tracker/sqlite/sqlite_store.h"

namespace dorva::tracker {
namespace {

// The game service over its SQLite file, with the machine's clocks.
class SqliteGameService : public GameService {
public:
    SqliteGameService(const ServeOptions& o, LogSink log)
        : store_(o.database), service_(store_, Config(o), clock_, std::move(log)) {}

    RequestHandler& Handler() override { return service_; }
    GameArchive& Archive() override { return service_; }
    void Tick() override { service_.Tick(); }

private:
    static ServiceConfig Config(const ServeOptions& o) {
        ServiceConfig config;
        config.newestVersion = o.newestVersion;
        config.minimumVersion = o.minVersion;
        config.administrators = o.admins;
        config.passwordQueue = o.passwordQueue;
        config.newGuestsPerAddress = o.guestRate;
        config.gamesPerAddress = o.gameRate;
        config.gamesPerSession = o.gameRateSession;
        config.messagesPerAddress = o.messageRate;
        config.messagesPerSession = o.messageRateSession;
        config.chatPerAddress = o.chatRate;
        config.chatPerSession = o.chatRateSession;
        config.guestSessionSeconds = o.guestSessionMinutes * 60.0;
        config.guestRetentionDays = o.guestRetentionDays;
        return config;
    }

    SqliteStore store_;
    SystemServiceClock clock_;
    TrackerService service_;
};

}  // namespace

std::unique_ptr<GameService> MakeGameService(const ServeOptions& options, LogSink log) {
    return std::make_unique<SqliteGameService>(options, std::move(log));
}

}  // namespace dorva::tracker
