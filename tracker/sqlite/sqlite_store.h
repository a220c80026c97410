#pragma once
// The tracker's embedded store: everything durable in one SQLite file, each
// change one transaction that is on disk when the method returns.

#include <memory>
#include <mutex>
#include <string>

#include "tracker/store/store.h"

namespace dorva::tracker {

class SqliteConnection;

class SqliteStore : public Store {
public:
    // Opens the database file at `path`, creating it and its tables when it
    // is new. Throws StoreError when the file cannot be opened or set up, or
    // was written by a newer version of the program.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;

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

private:
    struct Statements;

    template <typename Work>
    void InTransaction(bool write, Work&& work);
    void PutGameRow(const GameRecord& game);
    void AppendLastMove(const GameRecord& game);

    std::mutex mutex_;
    std::unique_ptr<SqliteConnection> connection_;
    std::unique_ptr<Statements> sql_;  // declared after the connection: finalized before it closes
};

}  // namespace dorva::tracker
