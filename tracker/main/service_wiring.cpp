/*
 * Builds the concrete game service for serving. One object owns the SQLite store, the system
 * clock, the tracker service over them, and the computer players that play through that service.
 * Members are constructed in declaration order: the store and clock exist before the service that
 * takes them, and the service exists before the bots, so reordering the fields would hand
 * unconstructed objects over. Each tick first advances the service, then lets the bots move at the
 * clock's steady time.
 */
#include "tracker/main/service_wiring.h"

#include <chrono>
#include <random>

#include "tracker/bot/bot_players.h"
#include "tracker/protocol/service_config.h"
#include "tracker/protocol/tracker_service.h"
#include "tracker/sqlite/sqlite_store.h"

namespace dorva::tracker {
namespace {

// The game service over its SQLite file, with the machine's clocks.
class SqliteGameService : public GameService {
public:
    SqliteGameService(const ServeOptions& o, LogSink log)
        : store_(o.database),
          service_(store_, Config(o), clock_, std::move(log)),
          bots_(service_, o.bots, ThinkingTime, std::random_device{}()) {}

    RequestHandler& Handler() override { return service_; }
    // The same TrackerService serves as both the request handler and the archive.
    GameArchive& Archive() override { return service_; }
    // The computer players think here, on the thread that ticks, not on the
    // threads that answer polls.
    void Tick() override {
        service_.Tick();
        // The bots tick after the service, so they act on the state its tick left.
        bots_.Tick(clock_.SteadySeconds());
    }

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
        // Minutes are converted to seconds: 30 gives 1800.0.
        config.guestSessionSeconds = o.guestSessionMinutes * 60.0;
        config.guestRetentionDays = o.guestRetentionDays;
        // The configured bot names are passed to the service as unratedNames.
        config.unratedNames = bot::BotPlayers::Names(o.bots);
        return config;
    }

    static bot::MoveBudget ThinkingTime() {
        bot::MoveBudget budget;
        const auto deadline = std::chrono::steady_clock::now() + bot::kMoveTime;
        // The deadline is captured by value when ThinkingTime is called, so timeIsUp turns true
        // kMoveTime after that call.
        budget.timeIsUp = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
        return budget;
    }

    SqliteStore store_;
    SystemServiceClock clock_;
    TrackerService service_;
    bot::BotPlayers bots_;
};

}  // namespace

std::unique_ptr<GameService> MakeGameService(const ServeOptions& options, LogSink log) {
    return std::make_unique<SqliteGameService>(options, std::move(log));
}

}  // namespace dorva::tracker
