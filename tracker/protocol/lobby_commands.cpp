// The lobby's commands: refresh, lists, rankings, the user directory and
// the client's version after an update.

#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/commands.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/service_state.h"

namespace dorva::tracker {

std::string Refresh(ServiceState& state, const ServiceRequest& request) {
    const bool away = request.Get(key::kAway) == value::kYes;
    const bool invisible =
        request.Get(key::kInvisible) == "1" && state.identities.IsAdministrator(request.unm);
    state.lobby.SetAway(request.unm, away, invisible);
    return state.WithNews(state.Start(request), request);
}

std::string Plain(ServiceState& state, const ServiceRequest& request) {
    return state.WithNews(state.Start(request), request);
}

std::string Players(ServiceState& state, const ServiceRequest& request) {
    std::string reply = state.Start(request);
    state.AppendNews(reply, request, request.unm, true, false);
    return reply;
}

std::string GameList(ServiceState& state, const ServiceRequest& request) {
    std::string reply = state.Start(request);
    state.AppendNews(reply, request, request.unm, false, true);
    return reply;
}

std::string Top100(ServiceState& state, const ServiceRequest& request) {
    return state.WithNews(state.Start(request) + MakeTag(key::kTop100, state.lobby.Top100()), request);
}

std::string UserList(ServiceState& state, const ServiceRequest& request) {
    const auto& users = state.identities.Users();
    const double last = ToNumber(request.Get(key::kLast));
    const std::size_t from = last <= 0 ? 0 : std::min(users.size(), static_cast<std::size_t>(last));
    std::string names;
    for (std::size_t i = from; i < users.size(); ++i) names.append(">").append(users[i].name).append("<");
    return state.WithNews(state.Start(request) + MakeTag(key::kUsers, names) +
                              MakeTag(key::kCount, std::to_string(users.size())),
                          request);
}

std::string UserCount(ServiceState& state, const ServiceRequest& request) {
    return state.WithNews(
        state.Start(request) + MakeTag(key::kCount, std::to_string(state.identities.Users().size())),
        request);
}

std::string Updated(ServiceState& state, const ServiceRequest& request) {
    const auto version = ParseCount(request.Get(key::kLocalVersion));
    if (Session* session = state.CurrentSession(request); session != nullptr && version) {
        session->version = *version;
        state.lobby.SetVersion(request.unm, *version);
    }
    return state.WithNews(state.Start(request), request);
}

}  // namespace dorva::tracker
