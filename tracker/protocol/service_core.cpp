/*
 * Keeps the whole lobby in memory, loaded once from the store, and answers each command from it.
 * Names are keyed by their upper-case form, sessions by the hash of their token, and games and
 * messages by id. Begin must run before each request: it sets the current time and, at most once a
 * second, expires presence, sessions and empty games. A handler builds its reply from Start, then
 * its own elements, then AppendNews. The players, games and ranking lists are rebuilt only when a
 * dirty flag is set, and each carries a one-character mark. The client returns those marks in
 * CHCK, so a list is sent again only when its mark has changed.
 */
#include "tracker/protocol/service_core.h"

#include <algorithm>

#include "foundations/helpers.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "tracker/protocol/request_record.h"

namespace dorva::tracker {

std::string ServiceRequest::Get(std::string_view key) const {
    return GetTag(record, key);
}

bool ServiceRequest::Has(std::string_view key) const {
    return FindTag(record, key).has_value();
}

ServiceCore::ServiceCore(Store& store, ServiceConfig config, double now, LogSink log)
    : store_(store), config_(std::move(config)), log_(std::move(log)), now_(now) {
    // Administrator names are turned into keys once, so each later check compares keys without
    // regard to case.
    for (const auto& name : config_.administrators) adminKeys_.push_back(NameKey(name));
    StoreSnapshot snapshot = store_.Load();
    users_ = std::move(snapshot.users);
    for (std::size_t i = 0; i < users_.size(); ++i) userIndex_[NameKey(users_[i].name)] = i;
    for (auto& guest : snapshot.guests) guests_[NameKey(guest.name)] = std::move(guest);
    // A restart renews every session: how long each had been idle is not kept.
    for (auto& session : snapshot.sessions) {
        // The key is copied first because the right-hand side of the assignment is built before
        // the key lookup, and building it moves the record, with its tokenHash, out of `session`.
        std::string hash = session.tokenHash;
        sessions_[hash] = Session{std::move(session), {}, 0, now};
    }
    for (auto& message : snapshot.messages) {
        const long long id = message.id;
        inbox_[NameKey(message.to)].insert(id);
        // Every loaded message starts as not yet offered.
        messages_[id] = Message{std::move(message), false, 0};
    }
    for (auto& row : snapshot.games) {
        // The rules object is rebuilt from the stored board, moves and time limit. `lastActivity`
        // starts at `now`, so an empty game gets its full kEmptyGameSeconds after a restart.
        Game rules(row.noughts, row.crosses, row.state, row.board, row.moves, row.limitMove, now);
        const long long id = row.id;
        games_[id] = LiveGame{std::move(row), std::move(rules), now};
    }
    // Restoring the counters lets new guest numbers and ids carry on after the stored ones.
    lastGuestNumber_ = snapshot.lastGuestNumber;
    lastGameId_ = snapshot.lastGameId;
    lastMessageId_ = snapshot.lastMessageId;
    // Until the name is registered from the command line, its administrator
    // rights wait unused; no request can register it.
    for (const auto& name : config_.administrators) {
        if (FindUser(name) == nullptr && log_) {
            const std::string shown = Cp1250ToUtf8(name);
            log_("warning: administrator " + shown +
                 " is not registered; register it with \"tracker add-user " + shown + "\"\n");
        }
    }
}

void ServiceCore::LogStoreFailure(const StoreError& error) const {
    if (log_) log_(std::string("store failure: ") + error.what() + "\n");
}

void ServiceCore::Begin(double now, const LocalTime& localNow) {
    now_ = now;
    local_ = localNow;
    // `lastSweep_` starts at -1, so the first Begin always sweeps. After a sweep at 100.0, a Begin
    // at 100.6 skips it, and one at 101.0 sweeps again.
    if (lastSweep_ < 0 || now_ - lastSweep_ >= 1) {
        lastSweep_ = now_;
        Sweep();
    }
}

void ServiceCore::Sweep() {
    // Names are gathered first and handled after the walk, so the walk over presence_ is finished
    // before LeaveEverything runs.
    std::vector<std::string> absent;
    for (const auto& [name, presence] : presence_) {
        if (now_ - presence.lastSeen >= kPresenceSeconds) absent.push_back(name);
    }
    for (const auto& name : absent) LeaveEverything(name);

    std::vector<std::string> expired;
    for (const auto& [hash, session] : sessions_) {
        if (now_ - session.lastSeen >= kSessionSeconds) expired.push_back(hash);
    }
    if (!expired.empty()) {
        try {
            // One store call removes the whole batch. Memory drops the sessions only after that
            // call returns, so on failure both the store and memory keep all of them.
            store_.DeleteSessions(expired);
            for (const auto& hash : expired) sessions_.erase(hash);
        } catch (const StoreError& error) {
            LogStoreFailure(error);
            // Tried again at the next sweep.
        }
    }

    std::vector<long long> empty;
    for (auto& [id, game] : games_) {
        ExpireLimit(game);
        // A game counts as empty when neither side has a player, and it is removed after
        // kEmptyGameSeconds (120 s) without activity. ExpireLimit runs first for every game,
        // seated or not.
        const bool seated = !game.rules.Noughts().empty() || !game.rules.Crosses().empty();
        if (!seated && now_ - game.lastActivity >= kEmptyGameSeconds) empty.push_back(id);
    }
    // Each game is deleted on its own, so a failure keeps only that game, both in memory and in
    // the store.
    for (long long id : empty) {
        try {
            store_.DeleteGame(id);
            games_.erase(id);
            gamesDirty_ = true;
        } catch (const StoreError& error) {
            LogStoreFailure(error);
            // Tried again at the next sweep.
        }
    }
}

std::string ServiceCore::Start(const ServiceRequest& request) const {
    // VTD echoes CO as received, slot digits included. NVR is added only when a newest version is
    // set, for example 200040003 for 2.4.3.
    std::string reply = MakeTag("VTD", request.co);
    if (config_.newestVersion != 0) reply += MakeTag("NVR", std::to_string(config_.newestVersion));
    return reply;
}

std::string ServiceCore::BadRequest() const {
    return "<CO>ERROR</CO><TYP>BADREQUEST</TYP>";
}

std::string ServiceCore::StoreFailure(const ServiceRequest& request) {
    // Only these two commands get Error's VTD and TYP, followed by the usual news, so the lists
    // and messages still reach the client.
    if (request.command != "REGISTRACE" && request.command != "CGAME") {
        return MakeTag("CO", "ERROR") + MakeTag("TYP", "DB") + MakeTag("ERROR", "DBERROR");
    }
    std::string reply = Error(request, "DB");
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

std::string ServiceCore::Error(const ServiceRequest& request, std::string_view type) const {
    return Start(request) + MakeTag("CO", "ERROR") + MakeTag("TYP", type);
}

ServiceCore::Session* ServiceCore::CurrentSession(const ServiceRequest& request) {
    auto it = sessions_.find(request.cstHash);
    // The token must also belong to the name the request carries: compared exactly, case included.
    // A valid token sent with another UNM finds nothing.
    if (it == sessions_.end() || it->second.record.userName != request.unm) return nullptr;
    return &it->second;
}

std::optional<std::string> ServiceCore::CheckSession(const ServiceRequest& request) {
    // A request without CST gets a plain error. A CST that is unknown, or whose session belongs to
    // another name, gets BADLOGIN instead.
    if (request.cst.empty()) return Error(request, "NOSESSION");
    Session* session = CurrentSession(request);
    if (session == nullptr) {
        return MakeTag("VTD", request.co) + MakeTag("BADLOGIN", "1") + MakeTag("UNM", request.unm);
    }
    session->lastSeen = now_;
    MarkPresent(session->record.userName, request.address, session->version);
    return std::nullopt;
}

void ServiceCore::MarkPresent(const std::string& name, const std::string& address, long long version) {
    // try_emplace creates the entry only once. The players list is marked dirty only for a new
    // player or a changed address, not on every poll, and the version is taken only when the entry
    // is created.
    auto [it, added] = presence_.try_emplace(name);
    Presence& presence = it->second;
    presence.lastSeen = now_;
    if (added || presence.address != address) {
        presence.address = address;
        playersDirty_ = true;
    }
    if (added) presence.version = version;
}

const UserRecord* ServiceCore::FindUser(std::string_view name) const {
    auto it = userIndex_.find(NameKey(name));
    // The pointer points into users_ and becomes invalid once users_ grows.
    return it == userIndex_.end() ? nullptr : &users_[it->second];
}

const GuestRecord* ServiceCore::FindGuest(std::string_view name) const {
    auto it = guests_.find(NameKey(name));
    return it == guests_.end() ? nullptr : &it->second;
}

std::optional<Identity> ServiceCore::IdentityOf(std::string_view name) const {
    // A registered user is found before a guest of the same key, and the name comes back as
    // stored: asking for "ADAM" gives "Adam".
    if (const UserRecord* user = FindUser(name)) return Identity{user->name, true};
    if (const GuestRecord* guest = FindGuest(name)) return Identity{guest->name, false};
    return std::nullopt;
}

bool ServiceCore::IsAdministratorName(std::string_view name) const {
    return std::find(adminKeys_.begin(), adminKeys_.end(), NameKey(name)) != adminKeys_.end();
}

bool ServiceCore::IsAdministrator(std::string_view name) const {
    // Rights need both a configured name and a registration.
    return FindUser(name) != nullptr && IsAdministratorName(name);
}

void ServiceCore::AppendNews(std::string& reply, const ServiceRequest& request, const std::string& user,
                             bool forcePlayers, bool forceGames) {
    RefreshMarks();
    // Only registered users get USC, their rating.
    if (const UserRecord* record = FindUser(user)) reply += MakeTag("USC", std::to_string(record->rating));
    if (forcePlayers || request.chck[0] != playersMark_.Mark()) {
        reply += MakeTag("OLCK", std::string(1, playersMark_.Mark()));
        // Administrators see the full list, with invisible players and addresses; everyone else
        // sees publicPlayers_.
        reply += IsAdministrator(user) ? playersMark_.Text() : publicPlayers_;
    }
    if (forceGames || request.chck[1] != gamesMark_.Mark()) {
        reply += MakeTag("GLCK", std::string(1, gamesMark_.Mark()));
        reply += gamesMark_.Text();
    }
    // The top three are sent only when their mark differs; no caller can force them.
    if (request.chck[2] != top3Mark_.Mark()) {
        reply += MakeTag("T3CK", std::string(1, top3Mark_.Mark()));
        reply += MakeTag("T3STR", top3Mark_.Text());
    }
    AppendMessages(reply, user);
}

void ServiceCore::RefreshMarks() {
    if (playersDirty_) {
        playersDirty_ = false;
        std::vector<PresentPlayer> players;
        for (const auto& [name, presence] : presence_) {
            // A player without a user record keeps the defaults: not registered, zero counts and
            // sex "N".
            PresentPlayer player{name, false, presence.away, presence.invisible, presence.version, 0,
                                 0,    0,     "N",           presence.address};
            if (const UserRecord* user = FindUser(name)) {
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
        // Two counters number each list without gaps. With three players, the second of them
        // invisible, the full list has U1–U3 and CNT 3, the public list U1–U2 and CNT 2.
        std::size_t allCount = 0, visibleCount = 0;
        for (const auto& player : players) {
            all += MakeTag("U" + std::to_string(++allCount), PlayerRecord(player, true));
            if (!player.invisible) {
                visible += MakeTag("U" + std::to_string(++visibleCount), PlayerRecord(player, false));
            }
        }
        playersMark_.Update(MakeTag("CNT", std::to_string(allCount)) + all);
        publicPlayers_ = MakeTag("CNT", std::to_string(visibleCount)) + visible;
    }
    if (gamesDirty_) {
        gamesDirty_ = false;
        std::string list;
        std::size_t count = 0;
        // games_ is ordered by id, so G1, G2, … follow the order of creation.
        for (const auto& [id, game] : games_) {
            const OpenGameRow row{id, game.row.name, game.rules.Noughts(), game.rules.Crosses(),
                                  game.rules.State()};
            list += MakeTag("G" + std::to_string(++count), GameListRecord(row));
        }
        gamesMark_.Update(MakeTag("GCNT", std::to_string(count)) + list);
    }
    if (rankingDirty_) {
        rankingDirty_ = false;
        std::vector<RankedUser> ranked;
        for (const auto& user : users_) {
            // Only users with more than kRankingMinGames games are ranked, and the top three and
            // top hundred are cut from the same ranking.
            if (user.played > kRankingMinGames)
                ranked.push_back({user.name, user.rating, user.won, user.played});
        }
        ranked = RankUsers(std::move(ranked));
        top3Mark_.Update(RankingRecord(ranked, 3));
        top100_ = RankingRecord(ranked, 100);
    }
}

std::string ServiceCore::Refresh(const ServiceRequest& request) {
    // The presence entry is created here when it is missing.
    Presence& presence = presence_[request.unm];
    const bool away = request.Get("AWAY") == "ANO";
    // Invisibility is granted only to administrators; anyone else asking for it stays visible.
    const bool invisible = request.Get("IV") == "1" && IsAdministrator(request.unm);
    if (presence.away != away || presence.invisible != invisible) {
        presence.away = away;
        presence.invisible = invisible;
        playersDirty_ = true;
    }
    std::string reply = Start(request);
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

std::string ServiceCore::Plain(const ServiceRequest& request) {
    std::string reply = Start(request);
    // GETOL forces the players list and GETGL the games list, whatever marks the client sent.
    AppendNews(reply, request, request.unm, request.command == "GETOL", request.command == "GETGL");
    return reply;
}

std::string ServiceCore::Top100(const ServiceRequest& request) {
    // Refreshing first makes top100_ current. AppendNews refreshes again, but the flags are
    // already clear by then.
    RefreshMarks();
    std::string reply = Start(request) + MakeTag("T100STR", top100_);
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

std::string ServiceCore::UserList(const ServiceRequest& request) {
    const double last = ToNumber(request.Get("LAST"));
    // LAST is how many names the client already has. With 50 users and LAST 40, names 41 to 50 are
    // sent; a value of 0 or less sends all of them, and one beyond the count sends none.
    const std::size_t from = last <= 0 ? 0 : std::min(users_.size(), static_cast<std::size_t>(last));
    std::string names;
    // Each name is wrapped as ">name<". Valid user names hold neither sign, so the names cannot
    // run together.
    for (std::size_t i = from; i < users_.size(); ++i) names.append(">").append(users_[i].name).append("<");
    std::string reply =
        Start(request) + MakeTag("USERS", names) + MakeTag("POCET", std::to_string(users_.size()));
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

std::string ServiceCore::UserCount(const ServiceRequest& request) {
    std::string reply = Start(request) + MakeTag("POCET", std::to_string(users_.size()));
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

std::string ServiceCore::Updated(const ServiceRequest& request) {
    const auto version = ParseCount(request.Get("LV"));
    // The version is stored only for the caller's own session and only when LV is a valid count.
    // Otherwise the request still gets the ordinary reply.
    if (Session* session = CurrentSession(request); session != nullptr && version) {
        session->version = *version;
        Presence& presence = presence_[request.unm];
        if (presence.version != *version) {
            presence.version = *version;
            playersDirty_ = true;
        }
    }
    std::string reply = Start(request);
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

}  // namespace dorva::tracker
