// Guests nobody uses: their sessions end within the hour, and after the
// retention period the guests themselves go, with their mail.

#include "tests/tracker/protocol/service_fixture.h"

namespace dorva::tracker::test {
namespace {

constexpr double kDay = 24 * 3600;

class GuestExpiryTest : public ServiceTest {
protected:
    // As the client returns: the stored guest name and key.
    Client Return(const Client& guest) {
        return Enter(MakeTag("UNM", guest.name) + MakeTag("CST", guest.guestKey));
    }
    bool Live(Client& client) { return Tag(Send(client, "REFRESH"), "BADLOGIN").empty(); }
    // A day passes with nobody asking, but the server's ticks.
    void Days(double days) {
        clock.Advance(days * kDay);
        service->Tick();
    }
};

TEST_F(GuestExpiryTest, AGuestsSessionEndsAfterAnIdleHourAUsersAfterADay) {
    Client guest = Enter(), user = Registered("Eva");
    clock.Advance(3599);
    EXPECT_TRUE(Live(guest));
    EXPECT_TRUE(Live(user));
    clock.Advance(3600);
    EXPECT_FALSE(Live(guest));
    EXPECT_TRUE(Live(user)) << "a registered user's session lasts 24 h";
    EXPECT_EQ(Return(guest).name, guest.name) << "the guest itself stays";
    clock.Advance(kDay);
    EXPECT_FALSE(Live(user));
}

TEST_F(GuestExpiryTest, AGuestUnusedThroughTheRetentionPeriodIsDeletedWithItsMail) {
    const Client gone = Enter(), kept = Enter(), signedIn = Enter();
    Client eva = Registered("Eva");  // guest_4 before she signed in
    Send(eva, "POSTMSG1", MakeTag("USR", gone.name) + MakeTag("MSG", "ahoj"));
    Send(eva, "POSTMSG1", MakeTag("USR", kept.name) + MakeTag("MSG", "ahoj"));
    // A user who signed in from a guest uses that guest too.
    Client jan = signedIn;
    ASSERT_EQ(Tag(Send(jan, "REGISTRACE",
                       MakeTag("JMENO", "Jan") + MakeTag("PASSWORD", "x") + MakeTag("POHLAVI", "M")),
                  "CO"),
              "REGOK");
    ASSERT_EQ(Tag(Send(jan, "LOGIN", MakeTag("JMENO", "Jan") + MakeTag("PASSWORD", "x")), "CO"), "OK");
    jan.name = "Jan";

    // Thirty days in steps shorter than a user's session; kept returns on day 20.
    for (int step = 1; step <= 36; ++step) {
        Days(20.0 / 24);
        EXPECT_TRUE(Live(jan)) << step;
        if (step == 24) {
            EXPECT_EQ(Return(kept).name, kept.name);
        }
    }
    EXPECT_EQ(store.Load().guests.size(), 4u) << "30 days unused are not yet too many";
    Days(1);

    // Eva's own guest went too: she has not used it since she signed in.
    std::vector<std::string> names;
    for (const auto& guest : store.Load().guests) names.push_back(guest.name);
    EXPECT_EQ(names, (std::vector<std::string>{kept.name, signedIn.name}));
    for (const auto& message : store.Load().messages) EXPECT_NE(message.to, gone.name);
    Client back = Return(gone);
    EXPECT_EQ(back.name, "guest_5") << "its key opens nothing now, and the number is not handed out again";
    EXPECT_EQ(Tag(Send(back, "POSTMSG1", MakeTag("USR", gone.name) + MakeTag("MSG", "ahoj")), "TYP"),
              "NOUSER");

    // The day of the last use outlives a restart: kept was last used on day 20.
    Restart();
    Days(19);
    EXPECT_EQ(store.Load().guests.size(), 3u);
    Days(1);
    EXPECT_EQ(store.Load().guests.size(), 2u) << "kept, 31 days after its last use, is gone";
}

TEST_F(GuestExpiryTest, RetentionZeroKeepsGuestsForEver) {
    config.guestRetentionDays = 0;
    Restart();
    const Client guest = Enter();
    Days(400);
    EXPECT_EQ(Return(guest).name, guest.name);
}

}  // namespace
}  // namespace dorva::tracker::test
