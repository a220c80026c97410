#pragma once
// A Store that keeps everything in memory: for tests, and as the model of
// what a durable backend must answer. Writes can be made to fail, to test
// how the service reports a store that is down.

#include <map>
#include <mutex>

#include "tracker/store/store.h"

namespace dorva::tracker {

class MemoryStore : public Store {
public:
    StoreSnapshot Load() override;
    void AddUser(const UserRecord& user) override;
    void PutSession(const SessionRecord& session, const std::optional<GuestRecord>& newGuest) override;
    void DeleteSessions(const std::vector<std::string>& tokenHashes) override;
    void MarkGuestUsed(const std::string& name, long long day) override;
    void DeleteGuests(const std::vector<std::string>& names) override;
    void AddMessage(const MessageRecord& message) override;
    void DeleteMessage(long long id) override;
    void PutGame(const GameRecord& game) override;
    void StartBoard(const GameRecord& game) override;
    void AddMove(const GameRecord& game) override;
    void FinishGame(const GameRecord& game, bool withLastMove, const ResultRecord& result,
                    const std::vector<UserRecord>& rated) override;
    void DeleteGame(long long id) override;
    std::vector<ResultRecord> Results(long long gameId) override;
    std::optional<ResultRecord> Result(long long gameId, long long board) override;
    std::vector<ResultRecord> RecentResults(std::size_t limit) override;
    std::vector<ResultRecord> ResultsAfter(long long afterId, std::size_t limit) override;

    // While set, every change throws StoreError and changes nothing.
    void SetFailing(bool failing);
    // Number of changes made so far (failed ones not counted).
    long long WriteCount() const;

private:
    void CheckWritable() const;
    void PutGameRow(const GameRecord& game);
    void AppendLastMove(const GameRecord& game);

    mutable std::mutex mutex_;
    std::map<std::string, UserRecord> users_;  // by upper-case name
    std::map<std::string, GuestRecord> guests_;
    std::map<std::string, SessionRecord> sessions_;
    std::map<long long, MessageRecord> messages_;
    std::map<long long, GameRecord> games_;
    std::vector<ResultRecord> results_;
    long long lastGuestNumber_ = 0;
    long long lastGameId_ = 0;
    long long lastMessageId_ = 0;
    long long writes_ = 0;
    bool failing_ = false;
};

}  // namespace dorva::tracker
