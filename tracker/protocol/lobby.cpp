#include "tracker/protocol/lobby.h"

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/games.h"
#include "tracker/protocol/identities.h"

namespace dorva::tracker {

Lobby::Lobby(const Identities& identities, const Games& games) : identities_(identities), games_(games) {}

void Lobby::MarkPresent(const std::string& name, const std::string& address, long long version, double now) {
    auto [it, added] = presence_.try_emplace(name);
    Presence& presence = it->second;
    presence.lastSeen = now;
    if (added || presence.address != address) {
        presence.address = address;
        playersDirty_ = true;
    }
    if (added) presence.version = version;
}

void Lobby::Remove(const std::string& name) {
    if (presence_.erase(name) != 0) playersDirty_ = true;
}

void Lobby::SetAway(const std::string& name, bool away, bool invisible) {
    Presence& presence = presence_[name];
    if (presence.away != away || presence.invisible != invisible) {
        presence.away = away;
        presence.invisible = invisible;
        playersDirty_ = true;
    }
}

void Lobby::SetVersion(const std::string& name, long long version) {
    Presence& presence = presence_[name];
    if (presence.version != version) {
        presence.version = version;
        playersDirty_ = true;
    }
}

std::vector<std::string> Lobby::Absent(double now) const {
    std::vector<std::string> absent;
    for (const auto& [name, presence] : presence_) {
        if (now - presence.lastSeen >= kPresenceSeconds) absent.push_back(name);
    }
    return absent;
}

void Lobby::AppendLists(std::string& reply, const std::string& chck, bool forAdministrator, bool forcePlayers,
                        bool forceGames) {
    RefreshMarks();
    if (forcePlayers || chck[0] != playersMark_.Mark()) {
        reply += MakeTag(key::kPlayersMark, std::string(1, playersMark_.Mark()));
        reply += forAdministrator ? playersMark_.Text() : publicPlayers_;
    }
    if (forceGames || chck[1] != gamesMark_.Mark()) {
        reply += MakeTag(key::kGamesMark, std::string(1, gamesMark_.Mark()));
        reply += gamesMark_.Text();
    }
    if (chck[2] != top3Mark_.Mark()) {
        reply += MakeTag(key::kTop3Mark, std::string(1, top3Mark_.Mark()));
        reply += MakeTag(key::kTop3, top3Mark_.Text());
    }
}

const std::string& Lobby::Top100() {
    RefreshMarks();
    return top100_;
}

void Lobby::RefreshMarks() {
    const bool ratingsChanged = ratingsSeen_ != identities_.RatingsRevision();
    if (playersDirty_ || ratingsChanged) RebuildPlayers();
    if (gamesSeen_ != games_.Revision()) RebuildGames();
    if (ratingsChanged) RebuildRankings();
    ratingsSeen_ = identities_.RatingsRevision();
}

void Lobby::RebuildPlayers() {
    playersDirty_ = false;
    std::vector<PresentPlayer> players;
    for (const auto& [name, presence] : presence_) {
        PresentPlayer player{name,
                             false,
                             presence.away,
                             presence.invisible,
                             presence.version,
                             0,
                             0,
                             0,
                             std::string(value::kSexUnknown),
                             presence.address};
        if (const UserRecord* user = identities_.FindUser(name)) {
            player.registered = true;
            player.rating = user->rating;
            player.won = user->won;
            player.played = user->played;
            player.sex = user->sex;
        }
        players.push_back(std::move(player));
    }
    SortPlayers(players);
    std::string all, visible;
    std::size_t allCount = 0, visibleCount = 0;
    for (const auto& player : players) {
        all += MakeTag(std::string(key::kPlayer) + std::to_string(++allCount), PlayerRecord(player, true));
        if (!player.invisible) {
            visible += MakeTag(std::string(key::kPlayer) + std::to_string(++visibleCount),
                               PlayerRecord(player, false));
        }
    }
    playersMark_.Update(MakeTag(key::kPlayersCount, std::to_string(allCount)) + all);
    publicPlayers_ = MakeTag(key::kPlayersCount, std::to_string(visibleCount)) + visible;
}

void Lobby::RebuildGames() {
    gamesSeen_ = games_.Revision();
    std::string list;
    std::size_t count = 0;
    for (const auto& [id, game] : games_.All()) {
        const OpenGameRow row{id, game.row.name, game.rules.Noughts(), game.rules.Crosses(),
                              game.rules.State()};
        list += MakeTag(std::string(key::kGame) + std::to_string(++count), GameListRecord(row));
    }
    gamesMark_.Update(MakeTag(key::kGamesCount, std::to_string(count)) + list);
}

void Lobby::RebuildRankings() {
    std::vector<RankedUser> ranked;
    for (const auto& user : identities_.Users()) {
        if (user.played > kRankingMinGames) ranked.push_back({user.name, user.rating, user.won, user.played});
    }
    ranked = RankUsers(std::move(ranked));
    top3Mark_.Update(RankingRecord(ranked, 3));
    top100_ = RankingRecord(ranked, 100);
}

}  // namespace dorva::tracker
