#pragma once
// The game service: every command of the tracker protocol over the server's
// state, kept in memory and written through a Store. Safe to call from
// several threads.
//
// Locking: one mutex guards the whole state (ServiceState and its parts),
// taken for every call into it; nothing behind it locks. Password work
// (Argon2id) runs between two turns of the lock, so polls are not held up
// by a sign-in; the second turn checks the session again.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "tracker/protocol/game_archive.h"
#include "tracker/protocol/log_sink.h"
#include "tracker/protocol/request_handler.h"
#include "tracker/protocol/service_config.h"
#include "tracker/store/store.h"

namespace dorva::tracker {

class ServiceState;
struct ServiceRequest;
struct CommandRow;
struct PasswordWork;

class TrackerService : public RequestHandler, public GameArchive {
public:
    // Loads the whole state from the store; throws StoreError when it cannot.
    // Store failures, which the replies report only as "DB", go to `log`.
    TrackerService(Store& store, ServiceConfig config, ServiceClock& clock, LogSink log = {});
    ~TrackerService() override;

    // "PRICHOD" with a password, "LOGIN" sign-in and "REGISTRACE".
    bool IsSlow(std::string_view record) const override;
    std::string Handle(std::string_view record, const RequestContext& context) override;
    // Answers at once a slow record that needs no password work (a guess
    // while its delay runs) or finds config.passwordQueue records pending.
    std::optional<std::string> Admit(std::string_view record, const RequestContext& context) override;
    void ReleasePlace() override;

    // Ends what has expired (presence after 90 s, sessions after 24 h, games
    // nobody uses after 120 s, move limits). Requests do it too; calling this
    // every second or so makes it happen when nobody asks.
    void Tick();

    // GameArchive: finished games come from the store, a running board from
    // the game itself.
    std::vector<ArchivedGame> RecentGames(std::size_t limit) override;
    std::optional<ArchivedGame> FindGame(long long gameId, long long board) override;

    // A session for a player that lives inside the tracker (a computer
    // player): its name is registered without a password, so nobody can sign
    // in as it, and it is present like anyone who entered. Its token; nothing
    // when a person registered the name or the store failed.
    std::optional<std::string> EnterInside(const std::string& name);

private:
    // The command of a well-formed record, with `request` filled in; null
    // for a bad request.
    const CommandRow* Parse(std::string_view record, const RequestContext& context,
                            ServiceRequest& request) const;
    std::string HandleSlow(const CommandRow& command, const ServiceRequest& request);
    PasswordWork PrepareLocked(const CommandRow& command, const ServiceRequest& request);

    Store& store_;
    ServiceClock& clock_;
    LogSink log_;
    ServiceConfig config_;
    std::mutex mutex_;
    std::unique_ptr<ServiceState> state_;
    std::size_t pending_ = 0;  // admitted slow records not yet given back
};

}  // namespace dorva::tracker
