#pragma once
// Who is present, and the three lobby lists (players present, open games,
// rankings) with their version marks. A list is rebuilt only when its
// content may have changed, so a quiet poll costs no rebuilding. Nothing
// here locks (see TrackerService).

#include <map>
#include <string>
#include <vector>

#include "tracker/protocol/lobby_lists.h"

namespace dorva::tracker {

class Identities;
class Games;

inline constexpr double kPresenceSeconds = 90;

class Lobby {
public:
    // Reads users and ratings from `identities` and the open games from `games`.
    Lobby(const Identities& identities, const Games& games);

    // The user is present from now on, at `address`; `version` is the
    // client's, kept from the first mark.
    void MarkPresent(const std::string& name, const std::string& address, long long version, double now);
    void Remove(const std::string& name);
    void SetAway(const std::string& name, bool away, bool invisible);
    void SetVersion(const std::string& name, long long version);
    // Users silent for 90 s.
    std::vector<std::string> Absent(double now) const;

    // Each list whose mark differs from the request's "CHCK" (or is forced),
    // with its mark; addresses and invisible users only for administrators.
    void AppendLists(std::string& reply, const std::string& chck, bool forAdministrator, bool forcePlayers,
                     bool forceGames);
    const std::string& Top100();

private:
    struct Presence {
        double lastSeen = 0;
        bool away = false;
        bool invisible = false;
        long long version = 0;
        std::string address;
    };

    void RefreshMarks();
    void RebuildPlayers();
    void RebuildGames();
    void RebuildRankings();

    const Identities& identities_;
    const Games& games_;
    std::map<std::string, Presence> presence_;  // exact name → presence
    ListMark playersMark_;
    ListMark gamesMark_;
    ListMark top3Mark_;
    std::string publicPlayers_;  // the players list without invisible users and addresses
    std::string top100_;
    bool playersDirty_ = true;
    long long gamesSeen_ = -1;    // the games' revision the list was built from
    long long ratingsSeen_ = -1;  // the ratings' revision the players list and rankings were built from
};

}  // namespace dorva::tracker
