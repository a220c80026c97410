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

#include "tracker/protocol/log_sink.h"
#include "tracker/protocol/request_handler.h"
#include "tracker/protocol/service_config.h"
#include "tracker/store/store.h"

namespace dorva::tracker {

class ServiceState;
struct ServiceRequest;
struct CommandRow;

class TrackerService : public RequestHandler {
public:
    // Loads the whole state from the store; throws StoreError when it cannot.
    // Store failures, which the replies report only as "DB", go to `log`.
    TrackerService(Store& store, ServiceConfig config, ServiceClock& clock, LogSink log = {});
    ~TrackerService() override;

    // "PRICHOD" with a password, "LOGIN" sign-in and "REGISTRACE".
    bool IsSlow(std::string_view record) const override;
    std::string Handle(std::string_view record, const RequestContext& context) override;

    // Ends what has expired (presence after 90 s, sessions after 24 h, games
    // nobody uses after 120 s, move limits). Requests do it too; calling this
    // every second or so makes it happen when nobody asks.
    void Tick();

    // A session for a player that lives inside the tracker (a computer
    // player): its name is registered without a password, so nobody can sign
    // in as it, and it is present like anyone who entered. Its token; nothing
    // when a person registered the name or the store failed.
    std::optional<std::string> EnterInside(const std::string& name);

private:
    std::string HandleSlow(const CommandRow& command, const ServiceRequest& request);

    ServiceClock& clock_;
    ServiceConfig config_;
    std::mutex mutex_;
    std::unique_ptr<ServiceState> state_;
};

}  // namespace dorva::tracker
