/*
 * An in-memory Store that keeps users, guests and sessions in maps keyed by upper-cased name or
 * token hash, messages and games in maps keyed by id, and results in a vector appended in the
 * order games finish. Every change locks the mutex, calls CheckWritable before touching anything,
 * and then bumps writes_. A game's moves are kept apart from its row: PutGameRow replaces the row
 * but keeps the moves already stored, AppendLastMove adds one move, and StartBoard clears them.
 * Reads take the lock too, but never check failing_ and never count as writes.
 */
#include "tracker/store/memory_store.h"

#include <algorithm>

#include "foundations/windows1250.h"

namespace dorva::tracker {

StoreSnapshot MemoryStore::Load() {
    std::lock_guard lock(mutex_);
    StoreSnapshot snapshot;
    for (const auto& [key, user] : users_) snapshot.users.push_back(user);
    // users_ is ordered by upper-cased name, so this sort restores registration order; messages_
    // and games_ are maps keyed by id and already come out ascending.
    std::sort(snapshot.users.begin(), snapshot.users.end(),
              [](const UserRecord& a, const UserRecord& b) { return a.order < b.order; });
    for (const auto& [key, guest] : guests_) snapshot.guests.push_back(guest);
    for (const auto& [key, session] : sessions_) snapshot.sessions.push_back(session);
    for (const auto& [id, message] : messages_) snapshot.messages.push_back(message);
    for (const auto& [id, game] : games_) snapshot.games.push_back(game);
    // These counters only ever grow through std::max and no delete lowers them, so ids stay unique
    // after their rows are gone.
    snapshot.lastGuestNumber = lastGuestNumber_;
    snapshot.lastGameId = lastGameId_;
    snapshot.lastMessageId = lastMessageId_;
    return snapshot;
}

void MemoryStore::CheckWritable() const {
    // Callers invoke this under the lock and before any change, so a failing write changes nothing
    // and adds nothing to writes_.
    if (failing_) throw StoreError("store unavailable");
}

void MemoryStore::AddUser(const UserRecord& user) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    // Keying by the upper-cased name makes "Ann" and "ANN" the same key, so the second one throws.
    const std::string key = UpperCp1250(user.name);
    if (users_.count(key) != 0) throw StoreError("user exists");
    users_[key] = user;
    ++writes_;
}

void MemoryStore::PutSession(const SessionRecord& session, const std::optional<GuestRecord>& newGuest) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    if (newGuest) {
        guests_[UpperCp1250(newGuest->name)] = *newGuest;
        // Stored 7 and a new guest numbered 5 leave 7 in place.
        lastGuestNumber_ = std::max(lastGuestNumber_, newGuest->number);
    }
    sessions_[session.tokenHash] = session;
    ++writes_;
}

void MemoryStore::DeleteSessions(const std::vector<std::string>& tokenHashes) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    for (const auto& hash : tokenHashes) sessions_.erase(hash);
    ++writes_;
}

void MemoryStore::MarkGuestUsed(const std::string& name, long long day) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    // An unknown name changes nothing but still counts as a write.
    if (auto it = guests_.find(UpperCp1250(name)); it != guests_.end()) it->second.lastUsedDay = day;
    ++writes_;
}

void MemoryStore::DeleteGuests(const std::vector<std::string>& names) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    // Sessions and messages hold the guest's name as the service wrote it.
    for (const auto& name : names) {
        guests_.erase(UpperCp1250(name));
        std::erase_if(sessions_, [&](const auto& entry) {
            return entry.second.userName == name || entry.second.guestName == name;
        });
        std::erase_if(messages_, [&](const auto& entry) { return entry.second.to == name; });
    }
    ++writes_;
}

void MemoryStore::AddMessage(const MessageRecord& message) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    messages_[message.id] = message;
    lastMessageId_ = std::max(lastMessageId_, message.id);
    ++writes_;
}

void MemoryStore::DeleteMessage(long long id) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    messages_.erase(id);
    ++writes_;
}

void MemoryStore::PutGameRow(const GameRecord& game) {
    // Moves and their times are stored one by one, as the durable store does.
    auto it = games_.find(game.id);
    // Copies the stored moves before the row is overwritten. With {5,6} stored and game.moves
    // {5,6,7}, the row keeps {5,6}; AddMove then appends the 7.
    std::vector<int> moves = it == games_.end() ? std::vector<int>{} : it->second.moves;
    std::vector<int> millis = it == games_.end() ? std::vector<int>{} : it->second.moveMillis;
    GameRecord& row = games_[game.id];
    row = game;
    row.moves = std::move(moves);
    row.moveMillis = std::move(millis);
    lastGameId_ = std::max(lastGameId_, game.id);
}

void MemoryStore::AppendLastMove(const GameRecord& game) {
    if (game.moves.empty()) return;
    GameRecord& row = games_[game.id];
    row.moves.push_back(game.moves.back());
    // A missing time is stored as 0, so moves and moveMillis keep the same length.
    row.moveMillis.push_back(game.moveMillis.empty() ? 0 : game.moveMillis.back());
}

void MemoryStore::PutGame(const GameRecord& game) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    PutGameRow(game);
    ++writes_;
}

void MemoryStore::StartBoard(const GameRecord& game) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    PutGameRow(game);
    // PutGameRow kept the old board's moves, so they are cleared here.
    games_[game.id].moves.clear();
    games_[game.id].moveMillis.clear();
    ++writes_;
}

void MemoryStore::AddMove(const GameRecord& game) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    PutGameRow(game);
    AppendLastMove(game);
    ++writes_;
}

void MemoryStore::FinishGame(const GameRecord& game, bool withLastMove, const ResultRecord& result,
                             const std::vector<UserRecord>& rated) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    PutGameRow(game);
    if (withLastMove) AppendLastMove(game);
    results_.push_back(result);
    // The id is the result's 1-based position, so the third finished result gets 3; results are
    // never removed, so ids stay unique and ascending.
    results_.back().id = static_cast<long long>(results_.size());
    for (const auto& user : rated) {
        auto it = users_.find(UpperCp1250(user.name));
        // Rated users not found are skipped, and only rating, won and played are copied.
        if (it == users_.end()) continue;
        it->second.rating = user.rating;
        it->second.won = user.won;
        it->second.played = user.played;
    }
    ++writes_;
}

void MemoryStore::DeleteGame(long long id) {
    std::lock_guard lock(mutex_);
    CheckWritable();
    // results_ is left alone, so the game's finished boards stay queryable.
    games_.erase(id);
    ++writes_;
}

std::optional<ResultRecord> MemoryStore::Result(long long gameId, long long board) {
    std::lock_guard lock(mutex_);
    for (const auto& result : results_) {
        if (result.gameId == gameId && result.board == board) return result;
    }
    return std::nullopt;
}

std::vector<ResultRecord> MemoryStore::RecentResults(std::size_t limit) {
    std::lock_guard lock(mutex_);
    const std::size_t count = std::min(limit, results_.size());
    // Reverse iterators give the newest first: with five results and limit 2, the ids are 5 and 4.
    return {results_.rbegin(), results_.rbegin() + static_cast<std::ptrdiff_t>(count)};
}

std::vector<ResultRecord> MemoryStore::ResultsAfter(long long afterId, std::size_t limit) {
    std::lock_guard lock(mutex_);
    std::vector<ResultRecord> out;
    for (const auto& result : results_) {
        // Ids ascend, so this keeps the first `limit` results after afterId. With ids 1..6,
        // afterId 3 and limit 2, it returns 4 and 5.
        if (result.id > afterId && out.size() < limit) out.push_back(result);
    }
    return out;
}

std::vector<ResultRecord> MemoryStore::Results(long long gameId) {
    std::lock_guard lock(mutex_);
    std::vector<ResultRecord> out;
    for (const auto& result : results_) {
        if (result.gameId == gameId) out.push_back(result);
    }
    return out;
}

void MemoryStore::SetFailing(bool failing) {
    // Toggling the flag is not a change and does not count as a write.
    std::lock_guard lock(mutex_);
    failing_ = failing;
}

long long MemoryStore::WriteCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

}  // namespace dorva::tracker
