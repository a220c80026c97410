/*
 * Drives a Store through a fixed list of scenarios and turns what it does into text, so two stores
 * can be compared by string equality. Each scenario function makes its writes through
 * Transcript::Change, which records "done", or "refused" when the store throws StoreError.
 * Transcript::Look appends a full DumpState of the store. RunScenario gives each run a fresh
 * Transcript, runs the scenario and always ends with a Look over the scenario's resultGames. The
 * scenarios also check single values with gtest, so a failure names the store traced by the
 * caller. The record builders turn UTF-8 literals into Windows-1250 bytes before any write.
 */
#include "tests/tracker/sqlite/store_scenarios.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundations/windows1250.h"

namespace dorva::tracker::test {

namespace {

// Lets scenarios write accented names as UTF-8 literals while every stored text is in
// Windows-1250, the form the store holds and compares.
std::string Cp(std::string_view utf8) {
    return Utf8ToCp1250(utf8);
}

// Quotes the bytes and escapes every byte outside 0x20..0x7E, plus backslash and double quote, as
// uppercase \xHH. Escaping the backslash means a stored text that spells "\x41" cannot be mistaken
// for an escape. Because the loop walks the whole view, an embedded NUL shows as \x00 instead of
// ending the text.
std::string Shown(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // Without the cast to unsigned char, bytes of 0x80 and above would be negative chars. They
        // would then print with sign-extended digits instead of two.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
            out.push_back(c);
        } else {
            // Eight bytes hold the longest output, such as "\xFF", which is four characters and a
            // terminator.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return out + "\"";
}

// Each move is followed by a space, so {7, 8} shows as "[7 8 ]" and an empty list as "[]". The two
// can never be confused.
std::string Shown(const std::vector<int>& moves) {
    std::string out = "[";
    for (const int move : moves) out += std::to_string(move) + " ";
    return out + "]";
}

// Bytes 0x01-0xFF in order: every Windows-1250 character, the unassigned
// codes and the control characters.
std::string EveryByte() {
    std::string bytes;
    // Starting at 1 leaves NUL out. The message scenario adds NUL on its own between two copies of
    // these bytes.
    for (int byte = 1; byte <= 0xFF; ++byte) bytes.push_back(static_cast<char>(byte));
    return bytes;
}

std::vector<std::string> UserNames(Store& store) {
    std::vector<std::string> names;
    // Converts names back to UTF-8 so expectations can be written as literals. The order is
    // exactly as Load returns it.
    for (const auto& user : store.Load().users) names.push_back(Cp1250ToUtf8(user.name));
    return names;
}

std::vector<long long> MessageIds(Store& store) {
    std::vector<long long> ids;
    for (const auto& message : store.Load().messages) ids.push_back(message.id);
    return ids;
}

// The returned pointer points into `snapshot` and is valid only while that snapshot lives.
const GameRecord* FindGame(const StoreSnapshot& snapshot, long long id) {
    for (const auto& game : snapshot.games) {
        if (game.id == id) return &game;
    }
    return nullptr;
}

// Keeps the snapshot local and returns a copy of the moves before the snapshot is destroyed. A
// missing game yields the one-element list {99999}, which no scenario expects. A lost game
// therefore fails the check instead of passing as an empty list.
std::vector<int> StoredMoves(Store& store, long long id) {
    const StoreSnapshot snapshot = store.Load();
    const GameRecord* game = FindGame(snapshot, id);
    return game == nullptr ? std::vector<int>{99999} : game->moves;
}

// Expects a second name that differs only in case, including accented capitals, to be refused,
// while a name without its accents is new. The expected order Šárka, Řehoř, Rehor follows the
// order numbers 1, 2, 5, not the order of insertion.
void UsersOrderedAndUniqueWithoutRegardToCase(Store& store, Transcript& t) {
    UserRecord rehor = User("Řehoř", 2, 1200);
    rehor.won = 3;
    rehor.played = 5;
    EXPECT_TRUE(t.Change("AddUser Řehoř", [&] { store.AddUser(rehor); }));
    EXPECT_TRUE(t.Change("AddUser Šárka", [&] { store.AddUser(User("Šárka", 1)); }));
    EXPECT_FALSE(t.Change("AddUser řEHOŘ", [&] { store.AddUser(User("řEHOŘ", 3)); }));
    EXPECT_FALSE(t.Change("AddUser ŠÁRKA", [&] { store.AddUser(User("ŠÁRKA", 4)); }));
    // Without its accents it is another name.
    EXPECT_TRUE(t.Change("AddUser Rehor", [&] { store.AddUser(User("Rehor", 5)); }));
    EXPECT_EQ(UserNames(store), (std::vector<std::string>{"Šárka", "Řehoř", "Rehor"}));
}

// No Change result here is checked directly; whether each went through is compared through the
// transcript. After the deletes, two sessions remain: s1, replaced rather than added, and s3. Two
// guests remain, so "GUEST_7" does not add a third guest. lastGuestNumber stays 7 even though
// guest 4 arrives later.
void SessionsAndGuests(Store& store, Transcript& t) {
    const GuestRecord guest7{"guest_7", 7, "key7"};
    t.Change("new guest 7", [&] { store.PutSession({"s1", "guest_7", "guest_7"}, guest7); });
    t.Change("session of a user", [&] { store.PutSession({"s2", Cp("Řehoř"), "guest_7"}, std::nullopt); });
    t.Change("s1 replaced, guest 4", [&] {
        store.PutSession({"s1", Cp("Šárka"), "guest_4"}, GuestRecord{"guest_4", 4, "key4"});
    });
    t.Change("guest 7 again, other case", [&] {
        store.PutSession({"s3", "GUEST_7", "GUEST_7"}, GuestRecord{"GUEST_7", 7, "key7b"});
    });
    t.Look({});
    t.Change("delete s2 and an unknown", [&] { store.DeleteSessions({"s2", "unknown"}); });
    t.Change("delete nothing", [&] { store.DeleteSessions({}); });
    const StoreSnapshot snapshot = store.Load();
    EXPECT_EQ(snapshot.lastGuestNumber, 7);
    EXPECT_EQ(snapshot.guests.size(), 2u);
    EXPECT_EQ(snapshot.sessions.size(), 2u);
}

// Deleting guest 2 must also remove session s2, which belongs to the guest, and s3, which records
// guest_2 as the guest it began as. It must also remove message 2, which is addressed to guest_2.
// lastGuestNumber stays 2 after the delete. Marking or deleting the unknown guest_9 must leave the
// state unchanged apart from its transcript line.
void UnusedGuestsGoWithTheirSessionsAndMail(Store& store, Transcript& t) {
    t.Change("guest 1", [&] {
        store.PutSession({"s1", "guest_1", "guest_1"}, GuestRecord{"guest_1", 1, "k1", 20000});
    });
    t.Change("guest 2", [&] {
        store.PutSession({"s2", "guest_2", "guest_2"}, GuestRecord{"guest_2", 2, "k2", 20000});
    });
    t.Change("guest 2 signed in", [&] { store.PutSession({"s3", Cp("Řehoř"), "guest_2"}, std::nullopt); });
    t.Change("mail to guest 1", [&] { store.AddMessage(Message(1, "guest_1", "Ahoj")); });
    t.Change("mail to guest 2", [&] { store.AddMessage(Message(2, "guest_2", "Nazdar")); });
    t.Change("guest 1 used", [&] { store.MarkGuestUsed("guest_1", 20030); });
    t.Change("an unknown guest used", [&] { store.MarkGuestUsed("guest_9", 20030); });
    t.Look({});
    t.Change("delete guest 2 and an unknown", [&] { store.DeleteGuests({"guest_2", "guest_9"}); });
    const StoreSnapshot snapshot = store.Load();
    ASSERT_EQ(snapshot.guests.size(), 1u);
    EXPECT_EQ(snapshot.guests[0].lastUsedDay, 20030);
    EXPECT_EQ(snapshot.sessions.size(), 1u) << "guest 2's own session and the one begun as guest 2 are gone";
    EXPECT_EQ(MessageIds(store), std::vector<long long>{1});
    EXPECT_EQ(snapshot.lastGuestNumber, 2);
}

// After deleting message 3, adding id 2 a second time and deleting an unknown id, the ids left are
// {1, 2} and lastMessageId stays 3. The last two steps use an id above the 32-bit range.
// lastMessageId must then read back as that full value, even though the message is gone.
void MessagesKeepTheirLastId(Store& store, Transcript& t) {
    t.Change("message 1", [&] { store.AddMessage(Message(1, "Řehoř", "Ahoj, zahrajeme si?")); });
    t.Change("message 2", [&] { store.AddMessage(Message(2, "Šárka", "Dobrý tah")); });
    t.Change("message 3", [&] { store.AddMessage(Message(3, "Řehoř", "Zítra")); });
    t.Change("delete the newest", [&] { store.DeleteMessage(3); });
    t.Change("delete an unknown", [&] { store.DeleteMessage(99); });
    t.Change("message 2 again", [&] { store.AddMessage(Message(2, "Šárka", "Oprava")); });
    EXPECT_EQ(MessageIds(store), (std::vector<long long>{1, 2}));
    EXPECT_EQ(store.Load().lastMessageId, 3);
    t.Change("a 64-bit id", [&] { store.AddMessage(Message(5'000'000'000, "Řehoř", "Velké číslo")); });
    t.Change("delete it", [&] { store.DeleteMessage(5'000'000'000); });
    EXPECT_EQ(store.Load().lastMessageId, 5'000'000'000);
}

// Checks that the stored moves follow the board. A PutGame with no moves keeps the moves already
// stored. A StartBoard clears them even when the record given carries {4, 5}. An AddMove may be
// the first write of a game.
void MovesFollowTheBoard(Store& store, Transcript& t) {
    GameRecord game = Game(1, 0, 0);
    t.Change("new game", [&] { store.PutGame(game); });
    game = Game(1, 1, 1);
    t.Change("start board 1", [&] { store.StartBoard(game); });
    for (const int move : {750, 751, 1}) {
        game.moves.push_back(move);
        // Alternates the state on each move: starting from 1, the three moves store states 2, 1
        // and 2.
        game.state = game.state == 1 ? 2 : 1;
        t.Change("move", [&] { store.AddMove(game); });
    }
    GameRecord chatted = game;
    chatted.moves.clear();
    chatted.chat = Cp("Řehoř: ahoj\n");
    chatted.chatId = 1;
    t.Change("chat line keeps the moves", [&] { store.PutGame(chatted); });
    EXPECT_EQ(StoredMoves(store, 1), (std::vector<int>{750, 751, 1}));
    chatted.limitMove = 3;
    t.Change("a move without moves", [&] { store.AddMove(chatted); });
    t.Look({});
    t.Change("start board 2", [&] { store.StartBoard(Game(1, 1, 2, {4, 5})); });
    EXPECT_EQ(StoredMoves(store, 1), std::vector<int>{});
    t.Change("move on board 2", [&] { store.AddMove(Game(1, 2, 2, {1500})); });
    t.Change("first write of game 2 is a move", [&] { store.AddMove(Game(2, 2, 1, {5})); });
    EXPECT_EQ(StoredMoves(store, 1), std::vector<int>{1500});
    EXPECT_EQ(StoredMoves(store, 2), std::vector<int>{5});
}

// Deleting game 5 keeps lastGameId at 5 and keeps its one result readable. Deleting unknown id 42
// must change nothing. The final look reads results of games 5 and 3.
void DeletedGamesKeepTheirIdAndResults(Store& store, Transcript& t) {
    t.Change("start game 5", [&] { store.StartBoard(Game(5, 1, 1)); });
    t.Change("move", [&] { store.AddMove(Game(5, 2, 1, {8})); });
    t.Change("finish game 5", [&] {
        const GameRecord finished = Game(5, 3, 1, {8, 9});
        store.FinishGame(finished, true, Result(finished, "O", "LEFT"), {});
    });
    t.Change("start game 3", [&] { store.StartBoard(Game(3, 1, 1)); });
    t.Change("move in game 3", [&] { store.AddMove(Game(3, 2, 1, {77})); });
    t.Change("delete game 5", [&] { store.DeleteGame(5); });
    t.Change("delete an unknown game", [&] { store.DeleteGame(42); });
    EXPECT_EQ(store.Load().lastGameId, 5);
    EXPECT_EQ(store.Results(5).size(), 1u);
    t.Look({5});
    // A game made again under the old id starts clean, without the old moves.
    t.Change("game 5 again", [&] { store.PutGame(Game(5, 0, 0)); });
    EXPECT_EQ(StoredMoves(store, 5), std::vector<int>{});
    EXPECT_EQ(StoredMoves(store, 3), std::vector<int>{77});
}

// Finishes game 1 twice, on boards 1 and 2, and game 2 once, then checks the users and the result
// order.
void FinishedGamesRateAndRecord(Store& store, Transcript& t) {
    t.Change("AddUser Řehoř", [&] { store.AddUser(User("Řehoř", 1)); });
    t.Change("AddUser Šárka", [&] { store.AddUser(User("Šárka", 2)); });
    t.Change("start", [&] { store.StartBoard(Game(1, 1, 1)); });
    t.Change("move", [&] { store.AddMove(Game(1, 2, 1, {10})); });
    t.Change("move", [&] { store.AddMove(Game(1, 1, 1, {10, 20})); });
    // Only rating, won and played of a rated user change; the name matches
    // without regard to case and an unknown user is passed over.
    UserRecord winner = User("řehoř", 99, 1016);
    winner.passwordHash = "changed";
    winner.won = 1;
    winner.played = 1;
    UserRecord loser = User("Šárka", 98, 984);
    loser.played = 1;
    t.Change("five in a row", [&] {
        const GameRecord finished = Game(1, 3, 1, {10, 20, 30});
        // "Nikdo" is not a stored user. The expected user count of 2 shows that it is skipped and
        // not added.
        store.FinishGame(finished, true, Result(finished, "O", "FIVE"), {winner, loser, User("Nikdo", 7)});
    });
    const StoreSnapshot snapshot = store.Load();
    ASSERT_EQ(snapshot.users.size(), 2u);
    EXPECT_EQ(snapshot.users[0].rating, 1016);
    EXPECT_EQ(snapshot.users[0].passwordHash, "hash");
    EXPECT_EQ(snapshot.users[0].order, 1);
    EXPECT_EQ(snapshot.users[1].rating, 984);
    EXPECT_EQ(StoredMoves(store, 1), (std::vector<int>{10, 20, 30}));
    t.Change("board 2", [&] { store.StartBoard(Game(1, 1, 2)); });
    t.Change("move", [&] { store.AddMove(Game(1, 2, 2, {7})); });
    t.Change("time ran out", [&] {
        const GameRecord finished = Game(1, 3, 2, {7});
        store.FinishGame(finished, false, Result(finished, "X", "TIME"), {});
    });
    EXPECT_EQ(StoredMoves(store, 1), std::vector<int>{7});
    t.Change("game 2 ends full", [&] {
        const GameRecord finished = Game(2, 3, 1, {1, 2});
        store.FinishGame(finished, true, Result(finished, "D", "FULL"), {});
    });
    // Results of game 1 are expected in finishing order, FIVE and then TIME. The result of game 2
    // must not appear among them.
    const auto results = store.Results(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].reason, "FIVE");
    EXPECT_EQ(results[1].reason, "TIME");
}

// Every finished board is kept with its start, its end and the time of
// each move, and found again by game and board, newest first, or in pages.
void FinishedGamesAreKeptWithTheirTimes(Store& store, Transcript& t) {
    GameRecord game = Game(1, 1, 1);
    game.startedAt = "13.12.2026 9:00:00";
    t.Change("board 1 starts", [&] { store.StartBoard(game); });
    for (const int move : {750, 751, 752}) {
        game.moves.push_back(move);
        // Each time is 1000 times the move count plus 7, giving 1007, 2007 and 3007 for the three
        // moves.
        game.moveMillis.push_back(1000 * static_cast<int>(game.moves.size()) + 7);
        t.Change("move", [&] { store.AddMove(game); });
    }
    t.Look({});
    EXPECT_EQ(store.Load().games.at(0).moveMillis, (std::vector<int>{1007, 2007, 3007}));
    EXPECT_EQ(store.Load().games.at(0).startedAt, "13.12.2026 9:00:00");
    game.moves.push_back(753);
    game.moveMillis.push_back(4500);
    t.Change("five", [&] { store.FinishGame(game, true, Result(game, "O", "FIVE"), {}); });
    for (long long board = 2; board <= 4; ++board) {
        GameRecord next = Game(1, 3, board, {1, 2});
        next.moveMillis = {10, 20};
        // Boards 2 to 4 finish without ever being started, so FinishGame alone must be enough to
        // keep a result.
        t.Change("another board ends", [&] { store.FinishGame(next, false, Result(next, "X", "LEFT"), {}); });
    }
    t.Look({1});

    const auto first = store.Result(1, 1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->moves, (std::vector<int>{750, 751, 752, 753}));
    EXPECT_EQ(first->moveMillis, (std::vector<int>{1007, 2007, 3007, 4500}));
    // The result keeps the startedAt that Result() put in its record, not the game's own
    // "9:00:00".
    EXPECT_EQ(first->startedAt, "13.12.2026 9:01:00");
    EXPECT_FALSE(store.Result(1, 9).has_value());
    EXPECT_FALSE(store.Result(2, 1).has_value());

    std::vector<long long> recent;
    for (const auto& r : store.RecentResults(3)) recent.push_back(r.board);
    EXPECT_EQ(recent, (std::vector<long long>{4, 3, 2}));
    std::vector<long long> paged;
    // Each page starts after the id of the previous page's last result. With a page size of 3, the
    // loop reads boards 1 to 3, then 4, and stops on the empty page. Paging runs oldest first,
    // while RecentResults gives the newest first.
    for (long long after = 0;;) {
        const auto page = store.ResultsAfter(after, 3);
        if (page.empty()) break;
        for (const auto& r : page) paged.push_back(r.board);
        after = page.back().id;
    }
    EXPECT_EQ(paged, (std::vector<long long>{1, 2, 3, 4}));
}

// Writes all 255 non-NUL bytes into every text field, adds one empty-text user and a message whose
// text holds a NUL. The game has a 4000-byte chat and a chat id above 32 bits. It then checks that
// the final look matches the memory store byte for byte.
void TextsAndMovesRoundTripExactly(Store& store, Transcript& t) {
    const std::string every = EveryByte();
    UserRecord user{"x" + every, every, "Z", every, 1000, 0, 0, 1};
    t.Change("user", [&] { store.AddUser(user); });
    t.Change("user with empty texts", [&] { store.AddUser(UserRecord{"y", "", "", "", 0, 0, 0, 2}); });
    t.Change("session", [&] { store.PutSession({every, every, ""}, GuestRecord{every, 1, every}); });
    t.Change("message with a NUL", [&] {
        store.AddMessage({1, every, Cp("Žluťoučký kůň"), every + std::string(1, '\0') + every, every});
    });
    GameRecord game = Game(1, 1, 1);
    game.name = every;
    game.noughts = every;
    // i % 0x80 runs 0..127, so the chat cycles through every byte from 0x80 to 0xFF.
    for (int i = 0; i < 4000; ++i) game.chat.push_back(static_cast<char>(0x80 + i % 0x80));
    game.chatId = 1LL << 40;
    t.Change("game", [&] { store.PutGame(game); });
    // A full board, with moves on every byte boundary of the encoding.
    for (int position = 1; position <= 1500; ++position) game.moves.push_back(position);
    // Moves at 255/256 and 65535/65536 cross the one- and two-byte limits, and -1 checks that a
    // negative move round-trips.
    game.moves.insert(game.moves.end(), {255, 256, 65535, 65536, -1});
    ResultRecord result = Result(game, every, every);
    result.gameName = every;
    result.finishedAt = every;
    t.Change("finish", [&] { store.FinishGame(game, false, result, {}); });
    EXPECT_EQ(store.Results(1).at(0).moves, game.moves);
}

}  // namespace

// Every built user has password hash "hash". FinishedGamesRateAndRecord relies on this to show
// that a finished game leaves the hash alone.
UserRecord User(std::string_view name, long long order, int rating) {
    UserRecord user;
    user.name = Cp(name);
    user.passwordHash = "hash";
    user.sex = "M";
    user.email = Cp("hráč@example.cz");
    user.rating = rating;
    user.order = order;
    return user;
}

// Players are always Řehoř for noughts and Šárka for crosses, and the name is "Partie " followed
// by the id, all in Windows-1250.
GameRecord Game(long long id, int state, long long board, std::vector<int> moves) {
    GameRecord game;
    game.id = id;
    game.name = Cp("Partie ") + std::to_string(id);
    game.noughts = Cp("Řehoř");
    game.crosses = Cp("Šárka");
    game.state = state;
    game.board = board;
    game.moves = std::move(moves);
    return game;
}

ResultRecord Result(const GameRecord& game, std::string_view outcome, std::string_view reason) {
    // Fields are positional, so this list must follow the declaration order of ResultRecord. The
    // id is 0, and the tests read back whatever id the store reports. The fixed texts are
    // finishedAt "9:05:03" followed by startedAt "9:01:00".
    return {0,
            game.id,
            game.name,
            game.board,
            game.noughts,
            game.crosses,
            std::string(outcome),
            std::string(reason),
            game.moves,
            "13.12.2026 9:05:03",
            "13.12.2026 9:01:00",
            game.moveMillis};
}

MessageRecord Message(long long id, std::string_view to, std::string_view text) {
    // The sender is always Šárka and the date is fixed, so only the id, recipient and text vary
    // between messages.
    return {id, Cp("Šárka"), Cp(to), Cp(text), "13.12.2026 9:05:03"};
}

// Prints users, guests, sessions, messages, games and the three last counters in that order, each
// list in Load order. A store that returns the same rows in another order therefore gives a
// different text.
std::string DumpState(Store& store, const std::vector<long long>& resultGames) {
    const StoreSnapshot s = store.Load();
    std::string out;
    for (const auto& u : s.users) {
        out += "user " + Shown(u.name) + " " + Shown(u.passwordHash) + " " + Shown(u.sex) + " " +
               Shown(u.email) + " " + std::to_string(u.rating) + "/" + std::to_string(u.won) + "/" +
               std::to_string(u.played) + " #" + std::to_string(u.order) + "\n";
    }
    for (const auto& g : s.guests) {
        out += "guest " + Shown(g.name) + " " + std::to_string(g.number) + " " + Shown(g.keyHash) + " used " +
               std::to_string(g.lastUsedDay) + "\n";
    }
    for (const auto& x : s.sessions) {
        out += "session " + Shown(x.tokenHash) + " " + Shown(x.userName) + " " + Shown(x.guestName) + "\n";
    }
    for (const auto& m : s.messages) {
        out += "message " + std::to_string(m.id) + " " + Shown(m.from) + " " + Shown(m.to) + " " +
               Shown(m.text) + " " + Shown(m.date) + "\n";
    }
    for (const auto& g : s.games) {
        out += "game " + std::to_string(g.id) + " " + Shown(g.name) + " " + Shown(g.noughts) + " " +
               Shown(g.crosses) + " state " + std::to_string(g.state) + " board " + std::to_string(g.board) +
               " moves " + Shown(g.moves) + " chat " + Shown(g.chat) + " " + std::to_string(g.chatId) +
               " limit " + std::to_string(g.limitMove) + " started " + Shown(g.startedAt) + " times " +
               Shown(g.moveMillis) + "\n";
    }
    out += "last " + std::to_string(s.lastGuestNumber) + " " + std::to_string(s.lastGameId) + " " +
           std::to_string(s.lastMessageId) + "\n";
    // Results are read per listed game id, in the order of the list. Games left out of resultGames
    // are not compared.
    for (const long long id : resultGames) {
        for (const auto& r : store.Results(id)) {
            out += "result #" + std::to_string(r.id) + " " + std::to_string(r.gameId) + " " +
                   Shown(r.gameName) + " " + std::to_string(r.board) + " " + Shown(r.noughts) + " " +
                   Shown(r.crosses) + " " + Shown(r.outcome) + " " + Shown(r.reason) + " " + Shown(r.moves) +
                   " " + Shown(r.startedAt) + " " + Shown(r.finishedAt) + " " + Shown(r.moveMillis) + "\n";
        }
    }
    return out;
}

// Only StoreError counts as a refusal; any other exception leaves here and fails the test. The
// line is written after the change, so the transcript also shows where refusals happen.
bool Transcript::Change(std::string_view what, const std::function<void()>& change) {
    bool done = true;
    try {
        change();
    } catch (const StoreError&) {
        done = false;
    }
    text_ += std::string(what) + (done ? ": done\n" : ": refused\n");
    return done;
}

void Transcript::Look(const std::vector<long long>& resultGames) {
    text_ += DumpState(store_, resultGames);
}

// Built once on first use as a function-local static. The third field lists the games whose
// results the final look reads; the empty lists are scenarios that finish no game.
const std::vector<StoreScenario>& StoreScenarios() {
    static const std::vector<StoreScenario> scenarios{
        {"UsersOrderedAndUniqueWithoutRegardToCase", UsersOrderedAndUniqueWithoutRegardToCase, {}},
        {"SessionsAndGuests", SessionsAndGuests, {}},
        {"MessagesKeepTheirLastId", MessagesKeepTheirLastId, {}},
        {"UnusedGuestsGoWithTheirSessionsAndMail", UnusedGuestsGoWithTheirSessionsAndMail, {}},
        {"MovesFollowTheBoard", MovesFollowTheBoard, {}},
        {"DeletedGamesKeepTheirIdAndResults", DeletedGamesKeepTheirIdAndResults, {5, 3}},
        {"FinishedGamesRateAndRecord", FinishedGamesRateAndRecord, {1, 2, 3}},
        {"TextsAndMovesRoundTripExactly", TextsAndMovesRoundTripExactly, {1}},
        {"FinishedGamesAreKeptWithTheirTimes", FinishedGamesAreKeptWithTheirTimes, {1}},
    };
    return scenarios;
}

// Without this, gtest would print the parameter as raw bytes when naming a failing instance.
void PrintTo(const StoreScenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

// A fresh Transcript per run keeps runs on different stores independent. The store must start
// empty for transcripts to agree.
std::string RunScenario(const StoreScenario& scenario, Store& store) {
    Transcript transcript(store);
    scenario.run(store, transcript);
    transcript.Look(scenario.resultGames);
    return transcript.Text();
}

}  // namespace dorva::tracker::test
