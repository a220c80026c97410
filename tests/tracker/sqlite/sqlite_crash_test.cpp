// A tracker killed at any moment must lose nothing a store method had already
// returned for. A child process writes and reports every finished write
// through a pipe; it is then killed, or leaves without closing the file, and
// the parent opens what is left.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/temp_dir.h"
#include "tests/tracker/sqlite/store_scenarios.h"
#include "tracker/sqlite/sqlite_store.h"

namespace dorva::tracker::test {
namespace {

// Each round is a move and then a message; only after both is it reported.
// Never returns: the process ends without closing the store, as a crash would.
[[noreturn]] void WriteRounds(const std::string& path, int reportFd, long long rounds) {
    try {
        SqliteStore store(path);
        GameRecord game = Game(1, 1, 1);
        store.StartBoard(game);
        for (long long round = 1; round <= rounds; ++round) {
            game.moves.push_back(static_cast<int>(round));
            store.AddMove(game);
            store.AddMessage(Message(round, "Šárka", "Kolo"));
            if (write(reportFd, &round, sizeof round) != sizeof round) _exit(2);
        }
        _exit(0);
    } catch (...) {
        _exit(3);
    }
}

// The next round the child reports; 0 when it has ended or the deadline passed.
long long NextReport(int fd, std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd watch{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&watch, 1, static_cast<int>(left.count())) != 1) return 0;
    long long round = 0;
    return read(fd, &round, sizeof round) == sizeof round ? round : 0;
}

std::vector<long long> Counting(long long count) {
    std::vector<long long> out;
    for (long long i = 1; i <= count; ++i) out.push_back(i);
    return out;
}

struct CrashCase {
    const char* name;
    long long rounds;     // what the child writes at most
    long long killAfter;  // reported rounds before SIGKILL; 0 lets the child end by itself
};

TEST(SqliteStoreCrash, EveryReportedWriteSurvivesTheProcess) {
    const CrashCase cases[] = {
        {"killed while writing", 100000, 25},
        {"left without closing", 10, 0},
    };
    for (const auto& crash : cases) {
        SCOPED_TRACE(crash.name);
        dorva::test::TempDir dir;
        const std::string path = dir.File("tracker.db");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(fds[0]);
            WriteRounds(path, fds[1], crash.rounds);
        }
        close(fds[1]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        long long reported = 0;
        while (crash.killAfter == 0 || reported < crash.killAfter) {
            const long long round = NextReport(fds[0], deadline);
            if (round == 0) break;
            reported = round;
        }
        if (crash.killAfter != 0) kill(child, SIGKILL);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (crash.killAfter == 0) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
            ASSERT_EQ(reported, crash.rounds);
        } else {
            ASSERT_EQ(reported, crash.killAfter);
        }

        // Writes after the last report may or may not have landed, but
        // whole: the moves run 1..n and the messages 1..m with m = n or n - 1.
        SqliteStore store(path);
        const StoreSnapshot snapshot = store.Load();
        ASSERT_EQ(snapshot.games.size(), 1u);
        const auto moves = snapshot.games[0].moves;
        const auto moveCount = static_cast<long long>(moves.size());
        std::vector<long long> messageIds;
        for (const auto& message : snapshot.messages) messageIds.push_back(message.id);
        const auto messageCount = static_cast<long long>(messageIds.size());
        EXPECT_GE(messageCount, reported);
        EXPECT_EQ(messageIds, Counting(messageCount));
        EXPECT_TRUE(moveCount == messageCount || moveCount == messageCount + 1) << moveCount << " moves";
        for (long long i = 0; i < moveCount; ++i) EXPECT_EQ(moves[i], i + 1);
        EXPECT_EQ(snapshot.lastMessageId, messageCount);
    }
}

}  // namespace
}  // namespace dorva::tracker::test
