#include "tracker/protocol/service_state.h"

#include "foundations/protocol.h"
#include "foundations/tag_record.h"

namespace dorva::tracker {

ServiceState::ServiceState(Store& store, ServiceConfig config, double now, const LogSink& log)
    : config_(std::move(config)),
      time_{now, {}},
      identities(store, log, config_.administrators),
      games(store, identities, time_, log, config_.unratedNames),
      mail(store, time_, log),
      lobby(identities, games) {
    StoreSnapshot snapshot = store.Load();
    identities.Load(snapshot, now);
    games.Load(snapshot);
    mail.Load(snapshot);
    // Until the name is registered from the command line its rights wait
    // unused, since no request can register it.
    identities.WarnUnregisteredAdministrators();
}

void ServiceState::Begin(double now, const LocalTime& localNow) {
    time_.now = now;
    time_.local = localNow;
    if (lastSweep_ < 0 || now - lastSweep_ >= 1) {
        lastSweep_ = now;
        Sweep();
    }
}

void ServiceState::Sweep() {
    for (const auto& name : lobby.Absent(time_.now)) LeaveEverything(name);
    identities.ExpireSessions(time_.now);
    games.Sweep();
}

Session* ServiceState::CurrentSession(const ServiceRequest& request) {
    return identities.Find(request.cstHash, request.unm);
}

std::optional<std::string> ServiceState::CheckSession(const ServiceRequest& request) {
    if (request.cst.empty()) return Error(request, value::kNoSession);
    Session* session = CurrentSession(request);
    if (session == nullptr) {
        return MakeTag(key::kEcho, request.co) + MakeTag(key::kBadLogin, value::kBadLogin) +
               MakeTag(key::kUserName, request.unm);
    }
    session->lastSeen = time_.now;
    MarkPresent(session->record.userName, request.address, session->version);
    return std::nullopt;
}

void ServiceState::MarkPresent(const std::string& name, const std::string& address, long long version) {
    lobby.MarkPresent(name, address, version, time_.now);
}

void ServiceState::LeaveEverything(const std::string& name) {
    games.LeaveAll(name);
    lobby.Remove(name);
}

std::string ServiceState::Start(const ServiceRequest& request) const {
    std::string reply = MakeTag(key::kEcho, request.co);
    if (config_.newestVersion != 0)
        reply += MakeTag(key::kNewestVersion, std::to_string(config_.newestVersion));
    return reply;
}

std::string ServiceState::Error(const ServiceRequest& request, std::string_view type) const {
    return Start(request) + MakeTag(key::kCommand, value::kError) + MakeTag(key::kErrorType, type);
}

void ServiceState::AppendNews(std::string& reply, const ServiceRequest& request, const std::string& user,
                              bool forcePlayers, bool forceGames) {
    if (const UserRecord* record = identities.FindUser(user)) {
        reply += MakeTag(key::kUserScore, std::to_string(record->rating));
    }
    lobby.AppendLists(reply, request.chck, identities.IsAdministrator(user), forcePlayers, forceGames);
    mail.AppendDue(reply, user);
}

std::string ServiceState::WithNews(std::string reply, const ServiceRequest& request) {
    AppendNews(reply, request, request.unm);
    return reply;
}

std::string ServiceState::StoreFailure(const ServiceRequest& request) {
    if (request.command != cmd::kRegister && request.command != cmd::kCreateGame) {
        return MakeTag(key::kCommand, value::kError) + MakeTag(key::kErrorType, value::kDatabase) +
               MakeTag(key::kError, value::kDatabaseError);
    }
    return WithNews(Error(request, value::kDatabase), request);
}

}  // namespace dorva::tracker
