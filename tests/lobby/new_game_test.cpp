// The new-game box: the name as sent and the "CGAME" request.

#include "lobby/new_game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundations/tag_record.h"
#include "lobby/user_data.h"
#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/queued_requests.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;

// Each pair is typed text and the name NewGameName gives back: only leading and trailing spaces
// are trimmed, and each inner space becomes its own underscore, so "a  b c" gives "a__b_c". Text
// that is only spaces, or empty, gives an empty name.
TEST(NewGameName, TrimsSpacesAndJoinsWordsWithUnderscores) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"hra", "hra"},
        {"  moje hra  ", "moje_hra"},
        {"a  b c", "a__b_c"},
        {"   ", ""},
        {"", ""},
        // Only spaces are spaces here.
        {"\thra\t", "\thra\t"},
        {"\xe8"
         "ern\xe1 hra",
         "\xe8"
         "ern\xe1_hra"},
    };
    // The typed text is streamed into the failure message, so a failing case names itself.
    for (const auto& [typed, name] : cases) EXPECT_EQ(NewGameName(typed), name) << typed;
}

TEST(CreateGame, DisablesTheBoxAndQueuesSignedCgame) {
    ManualScheduler time;
    SecondsClock clock{time.ClockSource()};
    FakePorts ports;
    UserData data{ports.window};
    data.SetUserName("Eva");
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", data, clock};

    // The returned name is the trimmed, underscored one, and the same text goes out in NAZEV;
    // disabling the form is the only call the window sees.
    EXPECT_EQ(CreateGame(queue, ports.window, " nova hra "), "nova_hra");
    EXPECT_THAT(ports.log.entries, ElementsAre("RCFormEnabled:0"));
    const auto requests = QueuedRequests(queue);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "CGAME");
    EXPECT_EQ(GetTag(requests[0].record, "CO"), "CGAME");
    EXPECT_EQ(GetTag(requests[0].record, "NAZEV"), "nova_hra");
    // UNM carries the user name set on UserData, so the queue signs the request with the session's
    // user.
    EXPECT_EQ(GetTag(requests[0].record, "UNM"), "Eva") << "signed";
}

}  // namespace
}  // namespace dorva::test
