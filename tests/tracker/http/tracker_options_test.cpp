#include "tracker/main/tracker_options.h"

#include <gtest/gtest.h>

#include "foundations/windows1250.h"

namespace dorva::tracker {
namespace {

TEST(TrackerOptions, DefaultsServeLocally) {
    const auto options = std::get<ServeOptions>(ParseTrackerCommand({}));
    EXPECT_EQ(options.host, "127.0.0.1");
    EXPECT_EQ(options.port, 8080);
    EXPECT_TRUE(options.package.empty());
    EXPECT_EQ(options.newestVersion, 0);
    EXPECT_EQ(options.bots.count, 1);
    EXPECT_EQ(options.bots.name, Utf8ToCp1250("Počítač"));
    EXPECT_EQ(options.bots.games, 3);
}

TEST(TrackerOptions, EveryOptionInBothSpellings) {
    const auto options = std::get<ServeOptions>(ParseTrackerCommand({"--listen",
                                                                     "0.0.0.0:0",
                                                                     "--db=/var/lib/t.db",
                                                                     "--package",
                                                                     "p.exe",
                                                                     "--newest-version",
                                                                     "2.4.3",
                                                                     "--min-version=200030000",
                                                                     "--admins",
                                                                     "Pepa,Žofie,,",
                                                                     "--programs",
                                                                     "list.txt",
                                                                     "--max-connections",
                                                                     "5",
                                                                     "--max-connections-per-address=3",
                                                                     "--trusted-proxy",
                                                                     "127.0.0.1,::1",
                                                                     "--bots",
                                                                     "0",
                                                                     "--bot-name=Robůtek",
                                                                     "--bot-games",
                                                                     "10"}));
    EXPECT_EQ(options.host, "0.0.0.0");
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.database, "/var/lib/t.db");
    EXPECT_EQ(options.package, "p.exe");
    EXPECT_EQ(options.newestVersion, 200040003);
    EXPECT_EQ(options.minVersion, 200030000);
    EXPECT_EQ(options.admins, (std::vector<std::string>{"Pepa", Utf8ToCp1250("Žofie")}));
    EXPECT_EQ(options.programs, "list.txt");
    EXPECT_EQ(options.maxConnections, 5u);
    EXPECT_EQ(options.maxConnectionsPerAddress, 3u);
    EXPECT_EQ(options.trustedProxies, (std::vector<std::string>{"127.0.0.1", "::1"}));
    EXPECT_EQ(options.bots.count, 0);
    EXPECT_EQ(options.bots.name, Utf8ToCp1250("Robůtek"));
    EXPECT_EQ(options.bots.games, 10);
    EXPECT_EQ(std::get<ServeOptions>(ParseTrackerCommand({"--listen", "[::1]:9000"})).host, "::1");
}

TEST(TrackerOptions, LimitsAgainstAbuse) {
    const auto defaults = std::get<ServeOptions>(ParseTrackerCommand({}));
    EXPECT_EQ(defaults.passwordQueue, 8u);
    EXPECT_EQ(defaults.guestRetentionDays, 30);
    EXPECT_EQ(defaults.guestSessionMinutes, 60);
    EXPECT_EQ(defaults.guestRate.burst, 30);
    EXPECT_EQ(defaults.guestRate.perMinute, 10);

    const auto options = std::get<ServeOptions>(ParseTrackerCommand(
        {"--password-queue", "2", "--guest-rate", "3/60", "--game-rate=0", "--game-rate-session", "1/1",
         "--message-rate", "100/200", "--message-rate-session=5/7", "--guest-session-minutes", "5",
         "--guest-retention-days", "0", "--chat-rate", "4/8", "--chat-rate-session=0"}));
    EXPECT_EQ(options.passwordQueue, 2u);
    EXPECT_EQ(options.guestRate.burst, 3);
    EXPECT_EQ(options.guestRate.perMinute, 60);
    EXPECT_EQ(options.gameRate.burst, 0) << "0 switches the rate off";
    EXPECT_EQ(options.gameRateSession.perMinute, 1);
    EXPECT_EQ(options.messageRate.burst, 100);
    EXPECT_EQ(options.messageRateSession.perMinute, 7);
    EXPECT_EQ(options.guestSessionMinutes, 5);
    EXPECT_EQ(options.guestRetentionDays, 0);
    EXPECT_EQ(options.chatRate.burst, 4);
    EXPECT_EQ(options.chatRate.perMinute, 8);
    EXPECT_EQ(options.chatRateSession.burst, 0);
}

TEST(TrackerOptions, SigningCommands) {
    EXPECT_EQ(std::get<KeygenCommand>(ParseTrackerCommand({"keygen", "k"})).keyFile, "k");
    const auto sign = std::get<SignCommand>(ParseTrackerCommand({"sign", "k", "update.exe"}));
    EXPECT_EQ(sign.keyFile, "k");
    EXPECT_EQ(sign.package, "update.exe");
}

TEST(TrackerOptions, AddUserCommand) {
    const auto plain = std::get<AddUserCommand>(ParseTrackerCommand({"add-user", "boss"}));
    EXPECT_EQ(plain.name, "boss");
    EXPECT_EQ(plain.database, "tracker.db");
    const auto named = std::get<AddUserCommand>(ParseTrackerCommand({"add-user", "--db", "x.db", "Řehoř"}));
    EXPECT_EQ(named.name,
              "\xD8"
              "eho\xF8");
    EXPECT_EQ(named.database, "x.db");
    EXPECT_EQ(std::get<AddUserCommand>(ParseTrackerCommand({"add-user", "eva", "--db=y.db"})).database,
              "y.db");
}

TEST(TrackerOptions, ExportCommand) {
    const auto one = std::get<ExportCommand>(ParseTrackerCommand({"export", "--game", "12-3"}));
    EXPECT_EQ(one.game, std::make_pair(12LL, 3LL));
    EXPECT_EQ(one.database, "tracker.db");
    const auto since = std::get<ExportCommand>(
        ParseTrackerCommand({"export", "--since", "2026-12-01", "--out", "games", "--db", "x.db"}));
    EXPECT_EQ(since.sinceDay, 20261201);
    EXPECT_EQ(since.folder, "games");
    EXPECT_EQ(since.database, "x.db");
}

TEST(TrackerOptions, BadCommandLinesAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--listen"},
        {"--listen", "8080"},
        {"--listen", "127.0.0.1:"},
        {"--listen", "127.0.0.1:65536"},
        {"--listen", "127.0.0.1:-1"},
        {"--listen", ":80"},
        {"--db", ""},
        {"--newest-version", "2.4"},
        {"--min-version", "v2"},
        {"--min-version", "2.4.3.1"},
        {"--max-connections", "0"},
        {"--max-connections-per-address", "0"},
        {"--password-queue", "0"},
        {"--trusted-proxy", "localhost"},
        {"--trusted-proxy", "127.0.0.1,"},
        {"--trusted-proxy", "10.0.0.0/8"},
        {"--guest-rate", "10"},
        {"--guest-rate", "10/"},
        {"--guest-rate", "/10"},
        {"--game-rate", "0/5"},
        {"--message-rate", "5/x"},
        {"--guest-session-minutes", "0"},
        {"--guest-retention-days", "-1"},
        {"--bots", "21"},
        {"--bots", "-1"},
        {"--bot-games", "0"},
        {"--bot-name", "a<b>"},
        {"--bot-name", "   "},
        {"--bot-name", "Velmi dlouhé jméno"},
        {"keygen"},
        {"keygen", "a", "b"},
        {"sign", "k"},
        {"add-user"},
        {"add-user", "a", "b"},
        {"add-user", "a", "--db"},
        {"add-user", "a", "--admins", "a"},
        {"serve"},
        {"export"},
        {"export", "--game", "12"},
        {"export", "--game", "12-3", "--out", "x"},
        {"export", "--since", "2026-12-01"},
        {"export", "--since", "2026-13-01", "--out", "x"},
        {"export", "--since", "1.12.2026", "--out", "x"},
        {"export", "--game", "1-1", "--since", "2026-12-01", "--out", "x"},
        {"export", "--game"},
        {"export", "--bogus", "1"},
    };
    for (const auto& args : cases) {
        EXPECT_THROW(ParseTrackerCommand(args), UsageError) << ::testing::PrintToString(args);
    }
}

}  // namespace
}  // namespace dorva::tracker
