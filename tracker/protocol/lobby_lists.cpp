#include "tracker/protocol/lobby_lists.h"

#include <sodium.h>

#include <algorithm>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/request_record.h"
#include "tracker/rules/game.h"

namespace dorva::tracker {

std::string PlayerRecord(const PresentPlayer& player, bool forAdministrator) {
    std::string out = MakeTag(key::kPlayerName, player.name);
    out += MakeTag(key::kPlayerAway, player.away ? "1" : "0");
    out += MakeTag(key::kPlayerVersion, std::to_string(player.version));
    if (player.registered) out += MakeTag(key::kPlayerRating, std::to_string(player.rating));
    out += MakeTag(key::kPlayerSex, player.registered ? player.sex : value::kSexUnknown);
    if (!player.registered) out += MakeTag(key::kPlayerGuest, value::kGuestMark);
    out += MakeTag(key::kInvisible, player.invisible ? "1" : "0");
    if (player.registered) {
        out += MakeTag(key::kPlayerWon, std::to_string(player.won));
        out += MakeTag(key::kPlayerPlayed, std::to_string(player.played));
    }
    if (forAdministrator) out += MakeTag(key::kPlayerAddress, player.address);
    return out;
}

void SortPlayers(std::vector<PresentPlayer>& players) {
    std::sort(players.begin(), players.end(), [](const PresentPlayer& a, const PresentPlayer& b) {
        if (a.registered != b.registered) return a.registered;
        const std::string ka = NameKey(a.name), kb = NameKey(b.name);
        return ka != kb ? ka < kb : a.name < b.name;
    });
}

std::string GameListRecord(const OpenGameRow& game) {
    const bool running = game.state == kStateNoughtsToMove || game.state == kStateCrossesToMove;
    const bool seated = !game.noughts.empty() && !game.crosses.empty();
    std::string out = MakeTag(key::kListGameName, game.name);
    out += MakeTag(key::kListNoughts, game.noughts);
    out += MakeTag(key::kListCrosses, game.crosses);
    out += MakeTag(key::kListPlayCode, running ? "1" : seated ? "3" : "0");
    out += MakeTag(key::kListGameId, std::to_string(game.id));
    return out;
}

std::vector<RankedUser> RankUsers(std::vector<RankedUser> users) {
    std::erase_if(users, [](const RankedUser& u) { return u.played <= kRankingMinGames; });
    std::sort(users.begin(), users.end(), [](const RankedUser& a, const RankedUser& b) {
        if (a.rating != b.rating) return a.rating > b.rating;
        return NameKey(a.name) < NameKey(b.name);
    });
    return users;
}

std::string RankingRecord(const std::vector<RankedUser>& ranked, std::size_t places) {
    std::string out;
    for (std::size_t i = 0; i < ranked.size() && i < places; ++i) {
        const RankedUser& u = ranked[i];
        out +=
            MakeTag(std::to_string(i + 1) + std::string(key::kPlace),
                    MakeTag(key::kPlaceName, u.name) + MakeTag(key::kPlaceRating, std::to_string(u.rating)) +
                        MakeTag(key::kPlaceWon, std::to_string(u.won)) +
                        MakeTag(key::kPlacePlayed, std::to_string(u.played)));
    }
    return out;
}

ListMark::ListMark() : index_(randombytes_uniform(static_cast<std::uint32_t>(kMarks.size()))) {}

bool ListMark::Update(std::string text) {
    if (text == text_) return false;
    text_ = std::move(text);
    index_ = (index_ + 1) % kMarks.size();
    return true;
}

}  // namespace dorva::tracker
