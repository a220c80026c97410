// Games through "CGAME", "RFSHGAME" and "LEFTGAME".

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/commands.h"
#include "tracker/protocol/request_handler.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/service_state.h"

namespace dorva::tracker {

std::string CreateGame(ServiceState& state, const ServiceRequest& request) {
    const std::string name = CleanUserText(request.Get(key::kGameName));
    // A blank name is answered as a taken one: the new-game box then asks
    // for another name, which is what the player has to do.
    if (IsBlank(name) || state.games.IsTaken(name)) {
        return state.WithNews(state.Error(request, value::kExists), request);
    }
    // Too many games too fast: "DB" is the one refusal the new-game box shows
    // with "try again" and gives the box back; any other reply would either
    // say the name is taken or count against the connection.
    if (!state.WithinRate("games", request, state.gamesByAddress, &state.gamesBySession)) {
        return state.WithNews(state.Error(request, value::kDatabase), request);
    }
    const auto id = state.games.Create(name);
    if (!id) return state.StoreFailure(request);
    return state.WithNews(state.Start(request) + MakeTag(key::kCommand, value::kOk) +
                              MakeTag(key::kGameId, std::to_string(*id)),
                          request);
}

std::string RefreshGame(ServiceState& state, const ServiceRequest& request) {
    LiveGame* game = state.games.Find(request.Get(key::kGameId));
    if (game == nullptr) return state.WithNews(state.Error(request, value::kNoGame), request);
    // A chat line over the rate is left out: every line rewrites the game's
    // stored chat. The game window shows the chat the server keeps, so the
    // writer sees that the line did not get through; moves still do.
    const bool withChat = !request.Has(key::kChat) ||
                          state.WithinRate("game chat", request, state.chatByAddress, &state.chatBySession);
    if (!state.games.Act(*game, request, request.unm, withChat)) return state.StoreFailure(request);
    return state.WithNews(state.Start(request) + state.games.Reply(request, *game, request.unm), request);
}

std::string LeaveGame(ServiceState& state, const ServiceRequest& request) {
    LiveGame* game = state.games.Find(request.Get(key::kGameId));
    if (game == nullptr) return BadRequestRecord();
    if (!state.games.Leave(*game, request.unm)) return state.StoreFailure(request);
    return state.WithNews(state.Start(request), request);
}

}  // namespace dorva::tracker
