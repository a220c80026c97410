// Session data: the labels it keeps current, the interval rule and the
// per-user data folder.

#include "lobby/user_data.h"

#include <gtest/gtest.h>

#include "tests/support/fake_ports.h"

namespace dorva::test {
namespace {

// UserData writes its labels and the sign-out button state into the fake window, where the tests
// read them.
class UserDataTest : public ::testing::Test {
protected:
    PortLog log;
    FakeMainWindow window{log};
    UserData data{window};
};

// The label is the name and the USC in brackets. Before any SetUsc the brackets are empty, and a
// USC that is no number shows 0.
TEST_F(UserDataTest, UserLabelShowsTheNameAndTheUscInBrackets) {
    data.SetUsc("5");
    EXPECT_EQ(window.userLabel, " (5)");
    data.SetUserName("Eva");
    EXPECT_EQ(window.userLabel, "Eva (5)");

    UserData fresh{window};
    fresh.SetUserName("Petr");
    EXPECT_EQ(window.userLabel, "Petr ()");
    fresh.SetUsc("x");
    EXPECT_EQ(window.userLabel, "Petr (0)");
}

// The USC is read as a signed 64-bit number: values out of range show the nearest limit. Empty
// text, or digits followed by other text, show 0.
TEST_F(UserDataTest, AUscOutsideTheNumbersRangeShowsItsLimit) {
    data.SetUserName("Eva");
    for (const auto& [usc, shown] :
         std::vector<std::pair<std::string, std::string>>{{"99999999999999999999", "9223372036854775807"},
                                                          {"-99999999999999999999", "-9223372036854775808"},
                                                          {"-12", "-12"},
                                                          {"", "0"},
                                                          {"1500 b", "0"}}) {
        data.SetUsc(usc);
        EXPECT_EQ(window.userLabel, "Eva (" + shown + ")") << usc;
    }
}

// Only "REG" exactly, in capitals, shows the sign-out button, and the type is stored as given.
TEST_F(UserDataTest, SignOutButtonOnlyForARegisteredUser) {
    for (const auto& [type, visible] : std::vector<std::pair<std::string, bool>>{
             {"REG", true}, {"HOST", false}, {"reg", false}, {"", false}}) {
        data.SetUserType(type);
        EXPECT_EQ(window.signOutVisible, visible) << type;
        EXPECT_EQ(data.GetUserType(), type);
    }
}

// Before any count the interval is 10000. Then each count maps as listed: one player gives the
// longest interval, and 9 or more players give 6000.
TEST_F(UserDataTest, PlayerCountSetsTheNormalRefreshInterval) {
    EXPECT_EQ(data.RefreshTag(), "10000");
    for (const auto& [players, interval] : std::vector<std::pair<long long, std::string>>{
             {1, "20000"}, {0, "15000"}, {2, "13000"}, {5, "10000"}, {9, "6000"}, {30, "6000"}}) {
        data.SetPlayerCount(players);
        EXPECT_EQ(data.RefreshTag(), interval) << players;
        EXPECT_EQ(data.GetPlayerCount(), players);
    }
}

// Each setter stores its list and shows it once.
TEST_F(UserDataTest, TopListsAreStoredAndShown) {
    data.SetTop3("<A>1</A>");
    data.SetTop100("<B>2</B>");
    EXPECT_EQ(data.GetTop3(), "<A>1</A>");
    EXPECT_EQ(data.GetTop100(), "<B>2</B>");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"ShowTop3:<A>1</A>", "ShowTop100:<B>2</B>"}));
}

// The user name becomes one folder under <prog>/data/. Empty gives the data folder itself. Dots
// stay inside an ordinary name, but "." and "..", the dots around separators, the separators '/'
// and '\' and NUL are percent-escaped, so no name leads out of the folder.
TEST_F(UserDataTest, DataFolderStaysInsideTheProgramsDataFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "/prog/data/"},
        {"Eva", "/prog/data/Eva"},
        {"jan.novak", "/prog/data/jan.novak"},
        {"..", "/prog/data/%2E%2E"},
        {".", "/prog/data/%2E"},
        {"../../etc", "/prog/data/%2E%2E%2F%2E%2E%2Fetc"},
        {"a\\..\\b", "/prog/data/a%5C%2E%2E%5Cb"},
        {std::string("a\0b", 3), "/prog/data/a%00b"},
    };
    for (const auto& [name, folder] : cases) {
        data.SetUserName(name);
        EXPECT_EQ(data.UserDataFolder("/prog"), folder) << name;
    }
}

}  // namespace
}  // namespace dorva::test
