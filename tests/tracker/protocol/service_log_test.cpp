// What the service writes to the operator's log when its store fails.

#include "tests/tracker/protocol/service_fixture.h"

#include <functional>

namespace dorva::tracker::test {
namespace {

using ServiceLogTest = ServiceTest;

// Every request below reaches the store while it fails. The password and every name, chat and
// message text in them begin with "Tajn", so one search shows that none of them reached the log.
TEST_F(ServiceLogTest, EveryStoreFailureIsLoggedWithoutTheRequest) {
    const std::string secret = "Tajne.Heslo-42";
    Client eva = Registered("Eva", secret);
    Client jan = Enter();
    const std::string gameId = Tag(Send(eva, "CGAME", MakeTag("NAZEV", "Partie")), "GAMEID");
    ASSERT_FALSE(gameId.empty());
    // Jan takes a seat before the store fails, so eva's poll later acts on a game with a seated
    // player.
    PollGame(jan, gameId, MakeTag("SetMeAs", "X"));

    // From this point on the store is set to fail.
    store.SetFailing(true);
    const std::function<std::string()> requests[] = {
        [&] { return Ask(MakeTag("CO", "PRICHOD") + MakeTag("UNM", "Eva") + MakeTag("UPW", secret)); },
        [&] {
            return Send(jan, "REGISTRACE",
                        MakeTag("JMENO", "Tajny") + MakeTag("PASSWORD", secret) + MakeTag("POHLAVI", "M"));
        },
        [&] { return Send(jan, "LOGIN", MakeTag("JMENO", "Eva") + MakeTag("PASSWORD", secret)); },
        [&] { return Send(eva, "LOGIN", MakeTag("JMENO", "Eva") + MakeTag("UNLOG", "A")); },
        [&] { return Send(eva, "CGAME", MakeTag("NAZEV", "Tajna hra")); },
        [&] { return PollGame(eva, gameId, MakeTag("SetMeAs", "O") + MakeTag("CHAT", "Tajny chat")); },
        [&] { return Send(eva, "POSTMSG1", MakeTag("USR", "Eva") + MakeTag("MSG", "Tajna zprava")); },
        [&] { return Send(jan, "ODCHOD"); },
    };
    // The log is cleared before each request, so each request has to log its own failure.
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        ClearLog();
        const std::string reply = requests[i]();
        const std::string log = Log();
        EXPECT_NE(log.find("store unavailable\n"), std::string::npos) << "request " << i << ": " << reply;
        EXPECT_EQ(log.find("Tajn"), std::string::npos) << "request " << i << ": " << log;
        EXPECT_EQ(log.find(secret), std::string::npos) << "request " << i << ": " << log;
    }

    // Failures of the sweep that no request asked for are logged too.
    ClearLog();
    // Moving the clock a whole day forward and calling Tick with no request means any line here
    // comes from the service's own sweep.
    clock.Advance(24 * 3600);
    service->Tick();
    EXPECT_NE(Log().find("store unavailable\n"), std::string::npos);
}

}  // namespace
}  // namespace dorva::tracker::test
