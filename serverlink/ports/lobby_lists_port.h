#pragma once
// The two lists of the lobby panel as the dispatcher fills them.

#include <QString>
#include <string>

namespace dorva {

// OnlineList: the players present.
class PlayersListPort {
public:
    virtual ~PlayersListPort() = default;
    virtual void OLClear() = 0;
    // One player record "U" + n; `done` marks the last, after which the list redraws.
    virtual void OLAddUser(const std::string& userData, bool done) = 0;
    // The names listed, each followed by ", " (Windows-1250).
    virtual std::string OlListText() const = 0;
};

// GameList: the open games, and its count label lblGCnt.
class GamesListPort {
public:
    virtual ~GamesListPort() = default;
    virtual void Clear() = 0;
    // One game record "G" + n; `done` marks the last, after which the list redraws.
    virtual void AddGame(const std::string& gameData, bool done) = 0;
    // lblGCnt, e.g. "Počet: 4".
    virtual void SetCountLabel(const QString& text) = 0;
};

}  // namespace dorva
