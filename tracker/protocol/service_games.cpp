// Games: creation, the refresh with its actions, leaving, and the end of a
// game with its result and ratings.

#include <cstdio>

#include "foundations/tag_record.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/service_core.h"
#include "tracker/rules/elo.h"

namespace dorva::tracker {

namespace {

// The last moves, newest first: symbol and position, cut to 20 characters.
std::string History(const std::vector<int>& moves) {
    // The loop checks the length before each move, so the last move it adds can run past
    // kHistoryMaxLength. The final substr trims that overflow. For example, at 18 characters a
    // four-character item brings the text to 22, which is cut back to 20.
    std::string out;
    // Walks from the newest move back to the oldest. i counts down from moves.size(), so i - 1 is
    // the index of the move being written, and SymbolOfMove gets that same index.
    for (std::size_t i = moves.size(); i > 0 && out.size() < kHistoryMaxLength; --i) {
        out += Game::SymbolOfMove(i - 1);
        out += std::to_string(moves[i - 1]);
    }
    return out.substr(0, kHistoryMaxLength);
}

// Returns ' ' for an empty seat, '2' when the asking user sits there and '1' for anyone else.
// GameReply uses '1' to decide whether to send the other player's name.
char SeatCode(const std::string& seated, const std::string& user) {
    if (seated.empty()) return ' ';
    return seated == user ? '2' : '1';
}

// Seats, state, last move (three hex digits) and its symbol.
std::string StateRecord(const Game& game, const std::string& user) {
    // The result is seven characters: two seat codes, the state digit, three hex digits for the
    // last move and that move's symbol.
    std::string out;
    out += SeatCode(game.Noughts(), user);
    out += SeatCode(game.Crosses(), user);
    // '0' + State gives a single character, so the state is expected to be one digit.
    out += static_cast<char>('0' + game.State());
    // This is what is sent before any move exists: three zeros and a blank in place of the symbol.
    char last[8] = "000 ";
    if (!game.Moves().empty()) {
        // The last position is written in upper-case hex padded to three digits, so position 42
        // becomes "02A", followed by the symbol of the last move's index.
        std::snprintf(last, sizeof last, "%03X%c", static_cast<unsigned>(game.Moves().back()),
                      Game::SymbolOfMove(game.Moves().size() - 1));
    }
    return out + last;
}

}  // namespace

// Starts from the stored row, which keeps the id, name and chat. It then overwrites every field
// the rules object owns, so the row always matches the current play state.
GameRecord ServiceCore::RowOf(const LiveGame& game) const {
    GameRecord row = game.row;
    row.noughts = game.rules.Noughts();
    row.crosses = game.rules.Crosses();
    row.state = game.rules.State();
    row.board = game.rules.BoardNumber();
    row.moves = game.rules.Moves();
    row.limitMove = game.rules.LimitMove();
    return row;
}

// Rates only games between two registered users; if either name has no UserRecord it returns an
// empty list. It works on copies and leaves users_ untouched. The result is {noughts, crosses},
// and Persist applies it after the store accepts it.
std::vector<UserRecord> ServiceCore::RateGame(const std::string& noughts, const std::string& crosses,
                                              const GameEnd& end) const {
    const UserRecord* a = FindUser(noughts);
    const UserRecord* b = FindUser(crosses);
    if (a == nullptr || b == nullptr) return {};
    // 'O' means noughts won (score 1), 'X' means crosses won (score 0), and any other outcome
    // counts as a draw (0.5).
    const double scoreA = end.outcome == 'O' ? 1 : end.outcome == 'X' ? 0 : 0.5;
    UserRecord ua = *a, ub = *b;
    std::tie(ua.rating, ub.rating) = UpdateElo(a->rating, b->rating, scoreA);
    ++ua.played;
    ++ub.played;
    if (end.outcome == 'O') ++ua.won;
    if (end.outcome == 'X') ++ub.won;
    return {ua, ub};
}

// Writes first and commits in memory second. The store gets the post-step row, and only when no
// StoreError is thrown do game.rules, the rated users and the dirty flags change. On failure it
// returns false and the in-memory game stays exactly as it was.
bool ServiceCore::Persist(LiveGame& game, const Game& next, const GameStep& step, Write write) {
    // A temporary copy carrying the new rules, so RowOf can read the post-step state without
    // touching the live game.
    LiveGame updated{game.row, next, game.lastActivity};
    const GameRecord row = RowOf(updated);
    std::vector<UserRecord> rated;
    try {
        // When the step ends the game, that branch takes precedence over the write kind.
        // FinishGame is still told whether the ending step was a move.
        if (step.end) {
            // The players are those of the game before the step: leaving frees the seat.
            const std::string& noughts = game.rules.Noughts();
            const std::string& crosses = game.rules.Crosses();
            rated = RateGame(noughts, crosses, *step.end);
            const ResultRecord result{row.id,           row.name,  row.board,
                                      noughts,          crosses,   std::string(1, step.end->outcome),
                                      step.end->reason, row.moves, Dated()};
            store_.FinishGame(row, write == Write::Move, result, rated);
        } else if (write == Write::NewBoard) {
            store_.StartBoard(row);
        } else if (write == Write::Move) {
            store_.AddMove(row);
        } else {
            store_.PutGame(row);
        }
    } catch (const StoreError& error) {
        LogStoreFailure(error);
        return false;
    }
    // Runs only after the store call succeeded, which keeps memory from getting ahead of what is
    // stored.
    game.rules = next;
    // Applies the new ratings and counts by looking each user up by name key. A user missing from
    // the index is skipped.
    for (const auto& user : rated) {
        auto it = userIndex_.find(NameKey(user.name));
        if (it == userIndex_.end()) continue;
        users_[it->second].rating = user.rating;
        users_[it->second].won = user.won;
        users_[it->second].played = user.played;
    }
    // Only a rated end changes the ranking and player lists; every successful step changes the
    // game list.
    if (!rated.empty()) {
        rankingDirty_ = true;
        playersDirty_ = true;
    }
    gamesDirty_ = true;
    return true;
}

// Returns true when there is nothing to expire: either no limit is running, or time is still left.
// It returns false only when storing the expiry fails.
bool ServiceCore::ExpireLimit(LiveGame& game) {
    const auto left = game.rules.LimitLeft(now_);
    if (!left || *left > 0) return true;
    Game next = game.rules;
    const GameStep step = next.ExpireLimit(now_);
    return Persist(game, next, step, Write::Row);
}

std::string ServiceCore::CreateGame(const ServiceRequest& request) {
    const std::string name = CleanUserText(request.Get("NAZEV"));
    // A blank name is answered as a taken one: the new-game box then asks
    // for another name, which is what the player has to do.
    bool taken = IsBlank(name);
    // Names are compared by NameKey across every live game. Combined with the blank check, either
    // case gives the same EXISTS reply.
    for (const auto& [id, game] : games_) taken = taken || NameKey(game.row.name) == NameKey(name);
    if (taken) {
        std::string reply = Error(request, "EXISTS");
        AppendNews(reply, request, request.unm, false, false);
        return reply;
    }
    LiveGame game{GameRecord{}, Game(), now_};
    // The id is one past the last id issued. lastGameId_ moves only after PutGame succeeds, so an
    // id whose store failed is handed out again.
    game.row.id = lastGameId_ + 1;
    game.row.name = name;
    try {
        store_.PutGame(RowOf(game));
    } catch (const StoreError& error) {
        LogStoreFailure(error);
        return StoreFailure(request);
    }
    lastGameId_ = game.row.id;
    const long long id = game.row.id;
    games_.emplace(id, std::move(game));
    gamesDirty_ = true;
    std::string reply = Start(request) + MakeTag("CO", "OK") + MakeTag("GAMEID", std::to_string(id));
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

std::string ServiceCore::RefreshGame(const ServiceRequest& request) {
    const auto id = ParseCount(request.Get("GAMEID"));
    auto it = id ? games_.find(*id) : games_.end();
    if (it == games_.end()) {
        std::string reply = Error(request, "NOEXISTS");
        AppendNews(reply, request, request.unm, false, false);
        return reply;
    }
    LiveGame& game = it->second;
    const std::string& user = request.unm;
    game.lastActivity = now_;
    // Once stored is false, every later action in this request is skipped and the reply becomes a
    // store failure. This way a client never sees state the store lacks.
    bool stored = ExpireLimit(game);

    // The actions, in the order the client's window expects them.
    auto act = [&](auto change, Write write) {
        if (!stored) return;
        Game next = game.rules;
        const GameStep step = change(next);
        if (step.changed) stored = Persist(game, next, step, write);
    };
    if (request.Has("SetMeAs")) {
        const std::string seat = request.Get("SetMeAs");
        auto sit = [&](Game& g) {
            const bool changed =
                seat == " " ? g.LeaveSeat(user) : seat.size() == 1 && g.TakeSeat(seat[0], user);
            return GameStep{changed, {}};
        };
        act(sit, Write::Row);
    }
    // Agree works on a copy. If it moved the game to a new board number, the write is NewBoard,
    // otherwise a plain row write. For example, board 3 becoming 4 selects NewBoard.
    if (request.Get("START") == "1") {
        const long long board = game.rules.BoardNumber();
        Game next = game.rules;
        if (stored && next.Agree(user)) {
            stored = Persist(game, next, GameStep{true, {}},
                             next.BoardNumber() != board ? Write::NewBoard : Write::Row);
        }
    }
    if (const auto position = ParseCount(request.Get("HRAJ"))) {
        // A move sent for an earlier board is stale. The client sends "0" or
        // nothing while it asks for the whole board, so only a number names one.
        const auto board = ParseCount(request.Get("N"));
        // For example, with the game on board 5: N "5", "0" or missing lets the move through,
        // while N "4" drops it silently.
        if (!board || *board == 0 || *board == game.rules.BoardNumber()) {
            act([&](Game& g) { return g.Play(user, static_cast<int>(*position)); }, Write::Move);
        }
    }
    if (request.Get("TO") == "STO") {
        act([&](Game& g) { return GameStep{g.StartLimit(user, now_), {}}; }, Write::Row);
    }
    // Chat is skipped after a failed store, so nothing is appended to a game whose earlier change
    // was lost.
    if (const std::string text = request.Get("CHAT"); !text.empty() && stored) {
        // RowOf is used so the written row carries the current rules as well as the new chat text.
        GameRecord row = RowOf(game);
        std::string chat = row.chat;
        if (!chat.empty()) chat += "\r\n";
        chat += user + ": " + CleanUserText(text);
        // Keeps the newest text by cutting from the front. With a limit of 100 and 130 characters,
        // the oldest 30 go.
        if (chat.size() > kChatMaxLength) chat.erase(0, chat.size() - kChatMaxLength);
        row.chat = chat;
        // The chat id changes with every line. GameReply compares the client's Q to its last digit
        // to decide whether to resend the chat.
        ++row.chatId;
        try {
            store_.PutGame(row);
            // Memory takes the new chat only after PutGame succeeded.
            game.row.chat = std::move(chat);
            game.row.chatId = row.chatId;
        } catch (const StoreError& error) {
            LogStoreFailure(error);
            stored = false;
        }
    }
    if (!stored) return StoreFailure(request);
    std::string reply = GameReply(request, game, user);
    AppendNews(reply, request, user, false, false);
    return reply;
}

// Always sends the state record, board number, name and recent history. The full board is sent
// only when the client's N differs from the current board number. The time left is sent only while
// a limit runs.
std::string ServiceCore::GameReply(const ServiceRequest& request, const LiveGame& game,
                                   const std::string& user) const {
    const Game& rules = game.rules;
    const std::string board = std::to_string(rules.BoardNumber());
    std::string reply = Start(request) + MakeTag("CO", "OK") + MakeTag("QREF", StateRecord(rules, user)) +
                        MakeTag("GAMENUM", board) + MakeTag("GAMENAME", game.row.name) +
                        MakeTag("GT", History(rules.Moves()));
    if (request.Get("N") != board) reply += MakeTag("GAMESTRING", rules.GetBoard().Text());
    if (const auto left = rules.LimitLeft(now_)) reply += MakeTag("TLF", std::to_string(*left));
    const std::string chatId = std::to_string(game.row.chatId);
    const std::string q = request.Get("Q");
    // Chat is resent on a first request, or when Q is not exactly the last digit of chatId. With
    // chatId 17, Q "7" skips the chat and Q "6" sends it.
    if (request.Has("1ST") || q.size() != 1 || q[0] != chatId.back()) {
        reply += MakeTag("CHAT", game.row.chat) + MakeTag("CHATID", chatId);
    }
    // Only names of seats held by someone other than the requester are sent; the requester's own
    // seat and empty seats carry no name.
    if (SeatCode(rules.Noughts(), user) == '1') reply += MakeTag("O", rules.Noughts());
    if (SeatCode(rules.Crosses(), user) == '1') reply += MakeTag("X", rules.Crosses());
    return reply;
}

// An unknown or unparseable id gets BadRequest here rather than the NOEXISTS reply RefreshGame
// gives.
std::string ServiceCore::LeaveGame(const ServiceRequest& request) {
    const auto id = ParseCount(request.Get("GAMEID"));
    auto it = id ? games_.find(*id) : games_.end();
    if (it == games_.end()) return BadRequest();
    LiveGame& game = it->second;
    game.lastActivity = now_;
    bool stored = true;
    // Only a seated user causes a step and a write. A spectator's leave just refreshes the game's
    // activity time and returns success.
    if (game.rules.SeatOf(request.unm) != 0) {
        Game next = game.rules;
        const GameStep step = next.Leave(request.unm);
        stored = Persist(game, next, step, Write::Row);
    }
    if (!stored) return StoreFailure(request);
    std::string reply = Start(request);
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

}  // namespace dorva::tracker
