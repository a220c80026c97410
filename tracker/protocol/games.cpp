/*
 * Keeps the live games in memory by id. Each one pairs its stored GameRecord row with a rules Game
 * and timing marks. Every change is made on a copy of the rules and written to the Store first.
 * Persist picks the kind of write: new board, move, finish or plain row. Only after the write
 * succeeds does it adopt the copy, apply rating changes to Identities and bump the revision, so a
 * store failure leaves memory as it was. Act applies one request's seat, start, move, time-limit
 * and chat parts in that order, and stops after the first failed write. Sweep expires time limits
 * and deletes games that have stayed empty.
 */
#include "tracker/protocol/games.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/identities.h"
#include "tracker/protocol/request_record.h"
#include "tracker/rules/elo.h"

namespace dorva::tracker {

namespace {

// The last moves, newest first: symbol and position, cut to 20 characters.
std::string History(const std::vector<int>& moves) {
    std::string out;
    // Walking backwards lists the newest move first. The loop stops once the length is reached,
    // and substr cuts the last entry mid-way if it ran over.
    for (std::size_t i = moves.size(); i > 0 && out.size() < kHistoryMaxLength; --i) {
        out += Game::SymbolOfMove(i - 1);
        out += std::to_string(moves[i - 1]);
    }
    return out.substr(0, kHistoryMaxLength);
}

char SeatCode(const std::string& seated, const std::string& user) {
    // A space means an empty seat, '2' the asking user and '1' somebody else. Reply sends a seat's
    // name only for '1'.
    if (seated.empty()) return ' ';
    return seated == user ? '2' : '1';
}

// Seats, state, last move (three hex digits) and its symbol.
std::string StateRecord(const Game& game, const std::string& user) {
    std::string out;
    out += SeatCode(game.Noughts(), user);
    out += SeatCode(game.Crosses(), user);
    out += static_cast<char>('0' + game.State());
    char last[8] = "000 ";
    if (!game.Moves().empty()) {
        // For example, position 1500 is written as "5DC" followed by the mover's symbol.
        std::snprintf(last, sizeof last, "%03X%c", static_cast<unsigned>(game.Moves().back()),
                      Game::SymbolOfMove(game.Moves().size() - 1));
    }
    return out + last;
}

GameRecord RowOf(const LiveGame& game) {
    // Name, chat, start time and move times come from the stored row; seats, state, board, moves
    // and limit come from the rules.
    GameRecord row = game.row;
    row.noughts = game.rules.Noughts();
    row.crosses = game.rules.Crosses();
    row.state = game.rules.State();
    row.board = game.rules.BoardNumber();
    row.moves = game.rules.Moves();
    row.limitMove = game.rules.LimitMove();
    return row;
}

}  // namespace

Games::Games(Store& store, Identities& identities, const ServiceTime& time, LogSink log,
             std::vector<std::string> unrated)
    : store_(store),
      identities_(identities),
      time_(time),
      log_(std::move(log)),
      unrated_(std::move(unrated)) {}

void Games::Load(StoreSnapshot& snapshot) {
    for (auto& row : snapshot.games) {
        Game rules(row.noughts, row.crosses, row.state, row.board, row.moves, row.limitMove, time_.now);
        const long long id = row.id;
        // The board went on being timed from its last move; the pause of the
        // restart is not counted.
        const double played = row.moveMillis.empty() ? 0 : row.moveMillis.back() / 1000.0;
        games_[id] = LiveGame{std::move(row), std::move(rules), time_.now, time_.now - played};
    }
    // New ids continue from the snapshot's counter, not from the largest loaded id.
    lastGameId_ = snapshot.lastGameId;
}

bool Games::IsTaken(const std::string& name) const {
    for (const auto& [id, game] : games_) {
        // Names are compared through NameKey across every live game.
        if (NameKey(game.row.name) == NameKey(name)) return true;
    }
    return false;
}

std::optional<long long> Games::Create(const std::string& name) {
    LiveGame game{GameRecord{}, Game(), time_.now};
    game.row.id = lastGameId_ + 1;
    game.row.name = name;
    try {
        store_.PutGame(RowOf(game));
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
        return std::nullopt;
    }
    // The counter advances only after the store accepted the row, so a failed create uses up no
    // id.
    lastGameId_ = game.row.id;
    const long long id = game.row.id;
    games_.emplace(id, std::move(game));
    ++revision_;
    return id;
}

LiveGame* Games::Find(std::string_view id) {
    const auto number = ParseCount(id);
    // An id that is not a number finds nothing.
    auto it = number ? games_.find(*number) : games_.end();
    return it == games_.end() ? nullptr : &it->second;
}

std::vector<UserRecord> Games::RateGame(const std::string& noughts, const std::string& crosses,
                                        const GameEnd& end) const {
    const UserRecord* a = identities_.FindUser(noughts);
    const UserRecord* b = identities_.FindUser(crosses);
    // Ratings change only when both players are registered users and neither is listed as unrated.
    if (a == nullptr || b == nullptr) return {};
    for (const std::string& name : unrated_)
        if (name == a->name || name == b->name) return {};
    // This is the noughts' score: 1 for 'O', 0 for 'X', 0.5 for anything else.
    const double scoreA = end.outcome == 'O' ? 1 : end.outcome == 'X' ? 0 : 0.5;
    UserRecord ua = *a, ub = *b;
    std::tie(ua.rating, ub.rating) = UpdateElo(a->rating, b->rating, scoreA);
    ++ua.played;
    ++ub.played;
    if (end.outcome == 'O') ++ua.won;
    if (end.outcome == 'X') ++ub.won;
    return {ua, ub};
}

bool Games::Persist(LiveGame& game, const Game& next, const GameStep& step, Write write) {
    // The row is built from the next rules without touching the live game.
    LiveGame updated{game.row, next, game.lastActivity};
    GameRecord row = RowOf(updated);
    if (write == Write::NewBoard) {
        // A new board restarts its timing: a fresh start date and no move times.
        row.startedAt = time_.Dated();
        row.moveMillis.clear();
    } else if (next.Moves().size() > game.rules.Moves().size()) {
        const double seconds = std::max(0.0, time_.now - game.boardStarted);
        // Cumulative milliseconds since the board started. For example, 12.3456 seconds gives
        // 12346.
        row.moveMillis.push_back(static_cast<int>(std::lround(seconds * 1000)));
    }
    std::vector<UserRecord> rated;
    try {
        if (step.end) {
            // The players are those of the game before the step: leaving frees the seat.
            const std::string& noughts = game.rules.Noughts();
            const std::string& crosses = game.rules.Crosses();
            rated = RateGame(noughts, crosses, *step.end);
            ResultRecord result;
            result.gameId = row.id;
            result.gameName = row.name;
            result.board = row.board;
            result.noughts = noughts;
            result.crosses = crosses;
            result.outcome = std::string(1, step.end->outcome);
            result.reason = step.end->reason;
            result.moves = row.moves;
            result.finishedAt = time_.Dated();
            result.startedAt = row.startedAt;
            result.moveMillis = row.moveMillis;
            // The flag tells the store whether this step also added a move.
            store_.FinishGame(row, write == Write::Move, result, rated);
        } else if (write == Write::NewBoard) {
            store_.StartBoard(row);
        } else if (write == Write::Move) {
            store_.AddMove(row);
        } else {
            store_.PutGame(row);
        }
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
        return false;
    }
    // Live state changes only here, after every store write succeeded.
    game.rules = next;
    game.row.startedAt = row.startedAt;
    game.row.moveMillis = std::move(row.moveMillis);
    if (write == Write::NewBoard) game.boardStarted = time_.now;
    identities_.ApplyRatings(rated);
    ++revision_;
    return true;
}

bool Games::ExpireLimit(LiveGame& game) {
    const auto left = game.rules.LimitLeft(time_.now);
    // With no limit running, or time still left, there is nothing to write, and that counts as
    // success.
    if (!left || *left > 0) return true;
    Game next = game.rules;
    const GameStep step = next.ExpireLimit(time_.now);
    return Persist(game, next, step, Write::Row);
}

void Games::Sweep() {
    std::vector<long long> empty;
    for (auto& [id, game] : games_) {
        // A failed write is ignored here; the limit is still expired, so the next sweep tries
        // again.
        ExpireLimit(game);
        const bool seated = !game.rules.Noughts().empty() || !game.rules.Crosses().empty();
        if (!seated && time_.now - game.lastActivity >= kEmptyGameSeconds) empty.push_back(id);
    }
    // Games are erased after the loop, because erasing inside the range-for would invalidate its
    // iterator.
    for (long long id : empty) {
        try {
            store_.DeleteGame(id);
            games_.erase(id);
            ++revision_;
        } catch (const StoreError& error) {
            LogStoreFailure(log_, error);  // tried again at the next sweep
        }
    }
}

bool Games::Act(LiveGame& game, const ServiceRequest& request, const std::string& user, bool withChat) {
    // Any request marks activity, even one that changes nothing, which keeps the game from being
    // swept.
    game.lastActivity = time_.now;
    bool stored = ExpireLimit(game);
    // Each change works on a copy and is written only when its step reports a change. Once a write
    // has failed, the rest of the request is skipped.
    auto act = [&](auto change, Write write) {
        if (!stored) return;
        Game next = game.rules;
        const GameStep step = change(next);
        if (step.changed) stored = Persist(game, next, step, write);
    };
    if (request.Has(key::kSeat)) {
        const std::string seat = request.Get(key::kSeat);
        auto sit = [&](Game& g) {
            const bool changed =
                seat == " " ? g.LeaveSeat(user) : seat.size() == 1 && g.TakeSeat(seat[0], user);
            return GameStep{changed, {}};
        };
        act(sit, Write::Row);
    }
    if (request.Get(key::kStart) == "1") {
        const long long board = game.rules.BoardNumber();
        Game next = game.rules;
        // Agreeing may start a new board; a changed board number selects the new-board write.
        if (stored && next.Agree(user)) {
            stored = Persist(game, next, GameStep{true, {}},
                             next.BoardNumber() != board ? Write::NewBoard : Write::Row);
        }
    }
    if (const auto position = ParseCount(request.Get(key::kMove))) {
        // A move sent for an earlier board is stale. The client sends "0" or
        // nothing while it asks for the whole board, so only a number names one.
        const auto board = ParseCount(request.Get(key::kBoardNumber));
        // A missing or unreadable board number, or "0", plays on the current board; any other
        // number must match it.
        if (!board || *board == 0 || *board == game.rules.BoardNumber()) {
            act([&](Game& g) { return g.Play(user, static_cast<int>(*position)); }, Write::Move);
        }
    }
    if (request.Get(key::kTimeout) == value::kStartLimit) {
        act([&](Game& g) { return GameStep{g.StartLimit(user, time_.now), {}}; }, Write::Row);
    }
    // Chat comes last and only when every write before it succeeded.
    if (const std::string text = request.Get(key::kChat); withChat && !text.empty() && stored) {
        stored = AddChat(game, user, text);
    }
    return stored;
}

bool Games::AddChat(LiveGame& game, const std::string& user, const std::string& text) {
    GameRecord row = RowOf(game);
    std::string chat = row.chat;
    if (!chat.empty()) chat += "\r\n";
    chat += user + ": " + CleanUserText(text);
    // The oldest characters are dropped from the front, which may cut a line mid-way.
    if (chat.size() > kChatMaxLength) chat.erase(0, chat.size() - kChatMaxLength);
    row.chat = chat;
    // A new chat id tells clients the chat changed.
    ++row.chatId;
    try {
        store_.PutGame(row);
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
        return false;
    }
    game.row.chat = std::move(chat);
    game.row.chatId = row.chatId;
    return true;
}

std::string Games::Reply(const ServiceRequest& request, const LiveGame& game, const std::string& user) const {
    const Game& rules = game.rules;
    const std::string board = std::to_string(rules.BoardNumber());
    std::string reply = MakeTag(key::kCommand, value::kOk) +
                        MakeTag(key::kGameState, StateRecord(rules, user)) +
                        MakeTag(key::kGameNumber, board) + MakeTag(key::kGameTitle, game.row.name) +
                        MakeTag(key::kLastMoves, History(rules.Moves()));
    // The full board is sent only when the client's board number differs from the current one.
    if (request.Get(key::kBoardNumber) != board) reply += MakeTag(key::kGameString, rules.GetBoard().Text());
    if (const auto left = rules.LimitLeft(time_.now)) reply += MakeTag(key::kTimeLeft, std::to_string(*left));
    const std::string chatId = std::to_string(game.row.chatId);
    const std::string q = request.Get(key::kChatMark);
    // The client's mark is compared with the last digit of the chat id. For example, chat id 27
    // and mark "7" send no chat.
    if (request.Has(key::kFirstRefresh) || q.size() != 1 || q[0] != chatId.back()) {
        reply += MakeTag(key::kChat, game.row.chat) + MakeTag(key::kChatId, chatId);
    }
    if (SeatCode(rules.Noughts(), user) == '1') reply += MakeTag(key::kNoughtsName, rules.Noughts());
    if (SeatCode(rules.Crosses(), user) == '1') reply += MakeTag(key::kCrossesName, rules.Crosses());
    return reply;
}

bool Games::Leave(LiveGame& game, const std::string& user) {
    game.lastActivity = time_.now;
    // A user without a seat has nothing to leave, and that counts as success.
    if (game.rules.SeatOf(user) == 0) return true;
    Game next = game.rules;
    const GameStep step = next.Leave(user);
    return Persist(game, next, step, Write::Row);
}

void Games::LeaveAll(const std::string& user) {
    for (auto& [id, game] : games_) {
        if (game.rules.SeatOf(user) == 0) continue;
        Game next = game.rules;
        const GameStep step = next.Leave(user);
        // A failed write on one game does not stop the others, and the result is not reported.
        Persist(game, next, step, Write::Row);
    }
}

}  // namespace dorva::tracker
