#pragma once
// The one storage interface of the game server. Everything durable passes
// through it; presence, watchers and time limits' deadlines live in memory.
// Every method that changes more than one row does it as one unit (one
// transaction), so a crash leaves either all of a change or none of it.
// A method that cannot make its change durable throws StoreError and leaves
// the stored state as it was. All texts are Windows-1250 bytes.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dorva::tracker {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct UserRecord {
    std::string name;          // unique without regard to case
    std::string passwordHash;  // crypto_pwhash_str output (Argon2id)
    std::string sex;           // "M", "Z" or "N"
    std::string email;
    int rating = 1000;
    int won = 0;
    int played = 0;
    long long order = 0;  // 1 for the first registered user, then 2, 3, ...
};

struct GuestRecord {
    std::string name;  // "guest_" + number
    long long number = 0;
    std::string keyHash;        // hex BLAKE2b of the guest key; the key itself is never stored
    long long lastUsedDay = 0;  // the server's local date of the guest's last use, in days since 1.1.1970
};

struct SessionRecord {
    std::string tokenHash;  // hex BLAKE2b of the session token; the token itself is never stored
    std::string userName;   // a registered user's or a guest's name
    std::string guestName;  // the session's guest identity; empty when it has none
};

struct MessageRecord {
    long long id = 0;
    std::string from;
    std::string to;
    std::string text;
    std::string date;  // "13.12.2026 9:05:03"
};

struct GameRecord {
    long long id = 0;
    std::string name;
    std::string noughts;  // seated user's name, empty while free
    std::string crosses;
    int state = 0;                // 0, 3, 4, 5, 1, 2
    long long board = 0;          // board number, grows with every start
    std::vector<int> moves;       // positions 1..1500 of the current board, first move first
    std::string chat;             // the last 4000 characters of the game chat
    long long chatId = 0;         // number of chat lines ever written
    int limitMove = -1;           // moves.size() when "STO" started a limit; -1 when never on this board
    std::string startedAt;        // when the current board started, "13.12.2026 9:05:03"; "" before
    std::vector<int> moveMillis;  // for each move, milliseconds since the board started
};

struct ResultRecord {
    long long id = 0;  // the result's own number, in the order games finished (0 before it is stored)
    long long gameId = 0;
    std::string gameName;
    long long board = 0;
    std::string noughts;
    std::string crosses;
    std::string outcome;          // "O" noughts won, "X" crosses won, "D" draw
    std::string reason;           // "FIVE", "TIME", "LEFT", "FULL"
    std::vector<int> moves;       // the whole move list of the board, first move first
    std::string finishedAt;       // server local time, "13.12.2026 9:05:03"
    std::string startedAt;        // "" for games finished before start times were kept
    std::vector<int> moveMillis;  // as GameRecord's; empty for games finished before move times were kept
};

// What the service reads at start: the whole durable state.
struct StoreSnapshot {
    std::vector<UserRecord> users;  // by order
    std::vector<GuestRecord> guests;
    std::vector<SessionRecord> sessions;
    std::vector<MessageRecord> messages;  // by id
    std::vector<GameRecord> games;        // by id, each with the moves of its current board
    // The highest numbers ever stored, even when their rows were deleted
    // since, so that no id is handed out twice.
    long long lastGuestNumber = 0;
    long long lastGameId = 0;
    long long lastMessageId = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // The whole durable state; called once, before any change.
    virtual StoreSnapshot Load() = 0;

    // The new user is durable. Throws StoreError when the name is taken
    // (without regard to case) or the write fails.
    virtual void AddUser(const UserRecord& user) = 0;

    // The session (inserted, or replaced by its tokenHash) is durable, and
    // with it `newGuest` when given, both or neither.
    virtual void PutSession(const SessionRecord& session, const std::optional<GuestRecord>& newGuest) = 0;

    // None of these sessions exists any more (unknown hashes are ignored).
    virtual void DeleteSessions(const std::vector<std::string>& tokenHashes) = 0;

    // The guest's last use is durable (an unknown name is ignored).
    virtual void MarkGuestUsed(const std::string& name, long long day) = 0;

    // These guests are gone, with the sessions that stand for them or began
    // as them and the messages sent to them; their numbers are not handed
    // out again. Unknown names are ignored.
    virtual void DeleteGuests(const std::vector<std::string>& names) = 0;

    // The message is durable; its id counts towards lastMessageId.
    virtual void AddMessage(const MessageRecord& message) = 0;

    // The message is gone (an unknown id is ignored).
    virtual void DeleteMessage(long long id) = 0;

    // The game's row (inserted, or replaced by id: name, seats, state, board,
    // chat, chatId, limitMove) is durable; its stored moves are untouched.
    // The id counts towards lastGameId.
    virtual void PutGame(const GameRecord& game) = 0;

    // A new board: the game's row as given and no stored moves.
    virtual void StartBoard(const GameRecord& game) = 0;

    // The last of game.moves is stored after the others, with the game's row
    // as given.
    virtual void AddMove(const GameRecord& game) = 0;

    // A game ended, all in one unit: the game's row as given; when
    // `withLastMove`, the last of game.moves stored as AddMove does; the
    // result; and rating, won and played of every user in `rated`.
    virtual void FinishGame(const GameRecord& game, bool withLastMove, const ResultRecord& result,
                            const std::vector<UserRecord>& rated) = 0;

    // The game and its moves are gone (its results stay).
    virtual void DeleteGame(long long id) = 0;

    // Finished results of a game, oldest first (for replay and export).
    virtual std::vector<ResultRecord> Results(long long gameId) = 0;

    // The result of one board of a game, if it finished.
    virtual std::optional<ResultRecord> Result(long long gameId, long long board) = 0;
    // Up to `limit` results, the last finished first.
    virtual std::vector<ResultRecord> RecentResults(std::size_t limit) = 0;
    // Up to `limit` results whose id follows `afterId`, in the order they finished.
    virtual std::vector<ResultRecord> ResultsAfter(long long afterId, std::size_t limit) = 0;
};

}  // namespace dorva::tracker
