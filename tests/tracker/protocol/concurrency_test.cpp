// Several threads at once, as the HTTP layer calls the service.

#include "tests/tracker/protocol/service_fixture.h"

#include <thread>
#include <vector>

namespace dorva::tracker::test {
namespace {

using ConcurrencyTest = ServiceTest;

// Four threads send 300 refreshes and 300 game polls each; players 0 and 2 ask for O and players 1
// and 3 for X. Each also calls Tick every hundredth round, while a fifth thread enters and
// registers three names.
TEST_F(ConcurrencyTest, PollsSignInsAndGamesFromManyThreads) {
    std::vector<Client> players;
    for (int i = 0; i < 4; ++i) players.push_back(Enter());
    const std::string gameId = Tag(Send(players[0], "CGAME", MakeTag("NAZEV", "Spolecna")), "GAMEID");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            Client& me = players[static_cast<std::size_t>(t)];
            for (int i = 0; i < 300; ++i) {
                Send(me, "REFRESH");
                Send(me, "RFSHGAME1",
                     MakeTag("GAMEID", gameId) + MakeTag("N", "") + MakeTag("Q", " ") +
                         MakeTag("SetMeAs", t % 2 ? "X" : "O") + MakeTag("CHAT", std::to_string(i)));
                if (i % 100 == 0) service->Tick();
            }
        });
    }
    threads.emplace_back([&] {
        Client newcomer = Enter();
        for (int i = 0; i < 3; ++i) {
            Send(newcomer, "REGISTRACE",
                 MakeTag("JMENO", "hrac" + std::to_string(i)) + MakeTag("PASSWORD", "x") +
                     MakeTag("POHLAVI", "M"));
        }
    });
    for (auto& thread : threads) thread.join();
    // After the join the test expects three registrations and five users online: the four players
    // and the newcomer. It also expects 4 × 300 = 1200 chat lines, with the seats held one by each
    // side.
    EXPECT_EQ(Tag(Send(players[0], "GETUC"), "POCET"), "3");
    EXPECT_EQ(Tag(Send(players[0], "GETOL"), "CNT"), "5");
    const std::string game =
        Send(players[0], "RFSHGAME1", MakeTag("GAMEID", gameId) + MakeTag("N", "") + MakeTag("Q", " "));
    EXPECT_EQ(Tag(game, "CHATID"), "1200");
    EXPECT_EQ(Tag(game, "QREF")[2], '3') << "both seats taken, one by each side";
}

}  // namespace
}  // namespace dorva::tracker::test
