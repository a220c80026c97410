#pragma once
// One player's side of the protocol against a running tracker, built the way
// the client builds it: elements in catalogue order, then "CHCK" with the
// list marks last received, then "CST" and "UNM" on signed requests, the
// whole record percent-encoded into "/tracker.php?REQUEST=". It keeps what
// the client keeps between requests (session token, name, guest key, marks)
// and, for each open game window, the board number, the chat version and
// the board itself.

#include <string>
#include <utility>

#include "tests/support/tracker_process.h"

namespace dorva::test {

// What one game window holds between its refresh requests.
struct GameWindow {
    GameWindow(std::string id, int windowSlot) : gameId(std::move(id)), slot(windowSlot) {}

    std::string gameId;
    int slot = 1;
    std::string gameNum;  // "N": empty at first, "0" asks for the whole board
    std::string chatId;   // "Q" is its last character, or a space
    bool loaded = false;  // "1ST" until the first "OK"
    std::string board{std::string(1500, ' ')};
    std::string history;  // `GStr`: recent moves, newest first, at most 20 characters
    int state = 0;
    std::string chat;
};

// The optional elements of one "RFSHGAME" request; the request carries them
// in the window's order whatever order they are set in here.
struct GameActions {
    bool timeLimit = false;  // "TO" = "STO"
    std::string chat;        // "CHAT"
    std::string seat;        // "SetMeAs": "O", "X" or " "
    bool start = false;      // "START" = "1"
    int move = 0;            // "HRAJ", 1..1500

    static GameActions TimeLimit() {
        return With([](GameActions& a) { a.timeLimit = true; });
    }
    static GameActions Chat(std::string text) {
        return With([&](GameActions& a) { a.chat = std::move(text); });
    }
    static GameActions Seat(std::string seat) {
        return With([&](GameActions& a) { a.seat = std::move(seat); });
    }
    static GameActions Start() {
        return With([](GameActions& a) { a.start = true; });
    }
    static GameActions Move(int position) {
        return With([&](GameActions& a) { a.move = position; });
    }

private:
    template <typename Set>
    static GameActions With(Set set) {
        GameActions actions;
        set(actions);
        return actions;
    }
};

class TrackerClient {
public:
    explicit TrackerClient(const TrackerProcess& tracker) : tracker_(&tracker) {}

    // "PRICHOD" as version 2.4.3; `identity` is "UNM"+"UPW" or "UNM"+"CST"
    // (the guest key), or empty. On "OK" the session, name and guest key are
    // kept. Returns the reply.
    std::string Enter(const std::string& identity = {});
    // Enters with the kept guest name and key, as a returning guest does.
    std::string ReturnAsGuest();

    // A signed request; keeps the list marks the reply brings.
    std::string Send(const std::string& co, const std::string& elements = {});

    std::string Register(const std::string& name, const std::string& password, const std::string& sex = "M");
    // "LOGIN" sign-in; on "OK" the session belongs to `name`.
    std::string SignIn(const std::string& name, const std::string& password);
    // "LOGIN" sign-out back to the kept guest identity.
    std::string SignOut();

    // One refresh of a game window, applied to the window as the client
    // applies it: board number, board, last move, chat.
    std::string RefreshGame(GameWindow& window, const GameActions& actions = {});

    const std::string& Name() const { return name_; }
    const std::string& Token() const { return token_; }
    const std::string& GuestKey() const { return guestKey_; }
    const std::string& Marks() const { return marks_; }
    void SetMarks(std::string marks) { marks_ = std::move(marks); }
    // Signs the following requests with another token and name.
    void SetSession(std::string token, std::string name) {
        token_ = std::move(token);
        name_ = std::move(name);
    }

private:
    std::string Get(const std::string& record) const;
    void KeepMarks(const std::string& reply);

    const TrackerProcess* tracker_;
    std::string token_;
    std::string name_;
    std::string guestName_;
    std::string guestKey_;
    std::string marks_ = "   ";
};

// The position of cell (x, y) as moves travel: 1 + x + 50·y.
inline int Cell(int x, int y) {
    return 1 + x + 50 * y;
}

// The last move as "QREF" carries it: three hex digits and the symbol.
std::string LastMove(int position, char symbol);

}  // namespace dorva::test
