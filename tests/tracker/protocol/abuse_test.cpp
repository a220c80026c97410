// What one host cannot do to the others: fill the password queue, guess
// passwords at full speed, create guests, games and messages in a loop.

#include <functional>
#include <vector>

#include "tests/tracker/protocol/service_fixture.h"

namespace dorva::tracker::test {
namespace {

// Signs like the client, so the record can go straight to Admit as well as through Ask.
std::string SignInRecord(const Client& client, const std::string& name, const std::string& password) {
    return MakeTag("CO", "LOGIN") + MakeTag("JMENO", name) + MakeTag("PASSWORD", password) +
           MakeTag("CHCK", client.chck) + MakeTag("CST", client.token) + MakeTag("UNM", client.name);
}

// The entry with a password carries no signature and no "CHCK".
std::string EntryRecord(const std::string& name, const std::string& password) {
    return MakeTag("CO", "PRICHOD") + MakeTag("V1", "2") + MakeTag("V2", "4") + MakeTag("V3", "3") +
           MakeTag("UNM", name) + MakeTag("UPW", password);
}

// Each search starts one character past the last match. The tests use the count to show that a
// refusal is logged once however many requests it turns away.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class PasswordQueueTest : public ServiceTest {
protected:
    // The config is changed before Restart so the restarted service uses a queue of two.
    PasswordQueueTest() {
        config.passwordQueue = 2;
        Restart();
    }
};

TEST_F(PasswordQueueTest, AFullQueueAnswersAtOnceAndAReleasedPlaceIsTakenAgain) {
    const Client client = Enter();
    const std::string registration = MakeTag("CO", "REGISTRACE") + MakeTag("JMENO", "Eva") +
                                     MakeTag("PASSWORD", "x") + MakeTag("POHLAVI", "Z") +
                                     MakeTag("CST", client.token) + MakeTag("UNM", client.name);
    const RequestContext context{address};
    // Every slow command takes a place: an entry with a password, a
    // sign-in, a registration.
    const std::string slow[] = {EntryRecord("Eva", "x"), SignInRecord(client, "Eva", "x"), registration};
    // Admit gives no reply when it takes a record into the queue. For each record two are taken
    // and two are answered busy; one place is released and taken again, and the next is busy. Both
    // places are then released, so the next record starts with an empty queue.
    for (const std::string& record : slow) {
        EXPECT_FALSE(service->Admit(record, context)) << record;
        EXPECT_FALSE(service->Admit(record, context)) << record;
        EXPECT_EQ(service->Admit(record, context), BusyRecord()) << record;
        EXPECT_EQ(service->Admit(record, context), BusyRecord()) << record;
        service->ReleasePlace();
        EXPECT_FALSE(service->Admit(record, context)) << "a released place is free again";
        EXPECT_EQ(service->Admit(record, context), BusyRecord());
        service->ReleasePlace();
        service->ReleasePlace();
    }
    // Nine busy answers leave a single log line.
    EXPECT_EQ(Count(Log(), "refused password queue full from 10.0.0.7"), 1) << Log();
    // Any PASSWORD element reaching the log would show "x</".
    EXPECT_EQ(Log().find("x</"), std::string::npos);
}

TEST_F(PasswordQueueTest, RecordsWithoutPasswordWorkTakeNoPlace) {
    const Client client = Enter();
    const RequestContext context{address};
    // Each record is answered at once with a reply that is not the busy record.
    const std::string records[] = {
        // The session check fails before any password work.
        MakeTag("CO", "LOGIN") + MakeTag("JMENO", "Eva") + MakeTag("PASSWORD", "x") + MakeTag("CST", "nic") +
            MakeTag("UNM", client.name),
        // Too long a password: a bad request, never queued.
        MakeTag("CO", "LOGIN") + MakeTag("JMENO", "Eva") + MakeTag("PASSWORD", std::string(300, 'x')) +
            MakeTag("CST", client.token) + MakeTag("UNM", client.name),
        // The registration is refused before any hashing: the name is reserved.
        MakeTag("CO", "REGISTRACE") + MakeTag("JMENO", "guest_5") + MakeTag("PASSWORD", "x") +
            MakeTag("POHLAVI", "Z") + MakeTag("CST", client.token) + MakeTag("UNM", client.name),
    };
    // Three rounds of three records are more than the two places, so any record holding a place
    // would soon meet a busy answer.
    for (int round = 0; round < 3; ++round) {
        for (const std::string& record : records) {
            const auto answer = service->Admit(record, context);
            ASSERT_TRUE(answer) << record;
            EXPECT_NE(*answer, BusyRecord());
        }
    }
    // Both places are still free: two entries are taken and only the third is busy.
    EXPECT_FALSE(service->Admit(EntryRecord("Eva", "x"), context));
    EXPECT_FALSE(service->Admit(EntryRecord("Eva", "x"), context));
    EXPECT_EQ(service->Admit(EntryRecord("Eva", "x"), context), BusyRecord());
}

class GuessingTest : public ServiceTest {
protected:
    GuessingTest() {
        owner = Registered("Eva", "right1");  // signed in from the owner's address
        // The guesser works from another address than the owner's, and clearing the log leaves
        // only the guessing lines to check.
        address = "192.0.2.9";
        guesser = Enter();
        ClearLog();
    }

    // The reply's "CO" and whether the attempt was slowed (refused untried).
    std::string SignIn(const std::string& password, const std::string& name = "Eva") {
        // A slowed attempt answers "ERROR" just like a wrong password, so the tests tell them
        // apart by sending the right one.
        return Tag(Ask(SignInRecord(guesser, name, password)), "CO");
    }

    Client owner, guesser;
};

TEST_F(GuessingTest, DelaysDoubleAfterFiveWrongPasswordsAndAreForgottenWhenQuiet) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn("wrong"), "ERROR") << i;
    EXPECT_EQ(Log(), "") << "five wrong passwords are free";
    // Now every wrong password delays the next attempt twice as long: 1 s, 2 s, 4 s.
    for (const double delay : {1.0, 2.0, 4.0}) {
        // The refusals do not push the delay's end back. The wrong password sent when the delay
        // ends is tried and doubles the delay: 1 s, then 2 s, then 4 s.
        EXPECT_EQ(SignIn("right1"), "ERROR") << "during the delay even the right password is not tried";
        clock.Advance(delay - 0.5);
        EXPECT_EQ(SignIn("right1"), "ERROR") << delay;
        clock.Advance(0.5);
        EXPECT_EQ(SignIn("wrong"), "ERROR") << delay;  // tried, and wrong
    }
    EXPECT_NE(Log().find("refused password guessing on Eva from 192.0.2.9"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("right1"), std::string::npos) << "no password in the log";
    EXPECT_EQ(Log().find("wrong"), std::string::npos);

    // After the seven seconds of delays, an hour passes with no attempt at all.
    clock.Advance(3600);
    guesser = Enter();  // its idle guest session has ended meanwhile
    EXPECT_EQ(SignIn("right1"), "OK") << "an hour without a wrong password forgets them";
}

TEST_F(GuessingTest, GuessesArrivingTogetherAfterADelayMakeOneGuessNotMany) {
    for (int i = 0; i < 5; ++i) SignIn("wrong");
    clock.Advance(1);
    const RequestContext context{address};
    const std::string guess = SignInRecord(guesser, "Eva", "right1");
    // After the 1 s delay the first guess is taken into the queue. The three copies arriving with
    // it are answered at once with "BADPW", so simultaneous guesses count as one try.
    EXPECT_FALSE(service->Admit(guess, context)) << "the delay is over: one is taken";
    for (int i = 0; i < 3; ++i) {
        const auto answer = service->Admit(guess, context);
        ASSERT_TRUE(answer);
        EXPECT_EQ(Tag(*answer, "TYP"), "BADPW") << "the others wait for the next delay";
    }
    // Handle serves the taken record with the context's second field set, and ReleasePlace gives
    // back the place Admit took.
    EXPECT_EQ(Tag(service->Handle(guess, RequestContext{address, true}), "CO"), "OK")
        << "the one taken is tried, its check already made";
    service->ReleasePlace();
}

TEST_F(GuessingTest, TheDelayIsCappedAtFifteenMinutes) {
    // Uncapped doubling from the sixth wrong password would reach 2^15 s by the twentieth. The
    // right password after the last 900 s gets in only because each delay stays within 900 s.
    for (int i = 0; i < 20; ++i) {
        SignIn("wrong");
        clock.Advance(900);
    }
    EXPECT_EQ(SignIn("right1"), "OK");
}

TEST_F(GuessingTest, TheOwnersUsualAddressStillGetsInWhileTheAccountIsSlowed) {
    // Spread over addresses, so only the account's delay holds.
    for (int i = 0; i < 8; ++i) {
        address = "198.51.100." + std::to_string(i);
        SignIn("wrong");
    }
    address = "198.51.100.200";
    EXPECT_EQ(SignIn("right1"), "ERROR") << "slowed for a new address";

    // The owner's sign-in and password entry both get through from this address, while other
    // addresses stay slowed.
    address = "10.0.0.7";  // where the owner signed in
    Client phone = Enter();
    EXPECT_EQ(Tag(Send(phone, "LOGIN", MakeTag("JMENO", "Eva") + MakeTag("PASSWORD", "right1")), "CO"), "OK");
    EXPECT_EQ(Tag(Ask(EntryRecord("Eva", "right1")), "UTP"), "REG") << "the entry with a password too";
}

TEST_F(GuessingTest, OneAddressGuessingManyNamesIsSlowedForEveryName) {
    Registered("Jan", "right2");
    address = "192.0.2.9";
    // Five wrong passwords on five names slow this address, so Jan is refused here though he has
    // no wrong password of his own.
    for (const char* name : {"Ada", "Bob", "Cyril", "Dana", "Ema"}) SignIn("wrong", name);
    EXPECT_EQ(SignIn("right2", "Jan"), "ERROR");
    EXPECT_NE(Log().find("refused password guessing on Jan from 192.0.2.9"), std::string::npos) << Log();
    clock.Advance(1);
    EXPECT_EQ(SignIn("right2", "Jan"), "OK");
}

TEST_F(GuessingTest, AnEntryWithAPasswordIsAGuessAndAWrongOneStillMakesAGuest) {
    // A wrong-password entry still makes a guest and counts as a guess; the slowed sixth entry is
    // also made a guest, though its password is right.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Tag(Ask(EntryRecord("Eva", "wrong")), "UTP"), "HOST");
    const std::string slowed = Ask(EntryRecord("Eva", "right1"));
    EXPECT_EQ(Tag(slowed, "CO"), "OK");
    EXPECT_EQ(Tag(slowed, "UTP"), "HOST") << "slowed: a guest, as for a wrong password";
    EXPECT_EQ(SignIn("right1"), "ERROR") << "entries and sign-ins share the count";
    clock.Advance(1);
    // Once the 1 s delay is over, the same entry signs in as registered.
    EXPECT_EQ(Tag(Ask(EntryRecord("Eva", "right1")), "UTP"), "REG");
}

// Rates of a few per second on the hand-driven clock.
class RateTest : public ServiceTest {
protected:
    RateTest() {
        // With these settings the tests get three new guests per address, and two games or
        // messages per session and three per address. After each second of the hand-driven clock
        // they get one more.
        config.newGuestsPerAddress = {3, 60};
        config.gamesPerSession = {2, 60};
        config.gamesPerAddress = {3, 60};
        config.messagesPerSession = {2, 60};
        config.messagesPerAddress = {3, 60};
        Restart();
    }
};

TEST_F(RateTest, NewGuestsPerAddress) {
    std::vector<Client> guests;
    for (int i = 0; i < 3; ++i) guests.push_back(Enter());
    // A bare entry with no identity asks for a new guest.
    const std::string entry = MakeTag("CO", "PRICHOD") + MakeTag("V1", "2") + MakeTag("V2", "4");
    EXPECT_EQ(Ask(entry), BusyRecord());
    EXPECT_EQ(Ask(entry), BusyRecord());
    // Entering with a kept guest name and guest key is not refused, even while new guests are.
    EXPECT_EQ(Enter(MakeTag("UNM", guests[0].name) + MakeTag("CST", guests[0].guestKey)).name, guests[0].name)
        << "a returning guest is no new guest";
    address = "10.0.0.8";
    // Guest numbers run across addresses: the fourth guest overall is guest_4, though its address
    // has had none.
    EXPECT_EQ(Enter().name, "guest_4") << "another address has its own rate";
    address = "10.0.0.7";
    clock.Advance(1);
    EXPECT_EQ(Enter().name, "guest_5") << "one more each second";
    EXPECT_EQ(Ask(entry), BusyRecord());
    // Three busy answers leave one log line.
    EXPECT_EQ(Count(Log(), "refused new guests from 10.0.0.7"), 1) << Log();
}

TEST_F(RateTest, GamesAndMessagesPerSessionAndPerAddress) {
    struct Case {
        const char* what;
        std::function<std::string(Client&, int)> act;
        std::string refused;  // what the refused reply carries
    };
    // Games over the rate answer with a "DB" error, and messages with the busy record.
    const Case cases[] = {
        {"games",
         [this](Client& client, int n) {
             return Send(client, "CGAME", MakeTag("NAZEV", client.name + "-" + std::to_string(n)));
         },
         "<CO>ERROR</CO><TYP>DB</TYP>"},
        {"messages",
         [this](Client& client, int) {
             return Send(client, "POSTMSG1", MakeTag("USR", "guest_1") + MakeTag("MSG", "ahoj"));
         },
         BusyRecord()},
    };
    int round = 0;
    for (const Case& c : cases) {
        // Each case starts on an unused address, so one case's address count does not reach the
        // next.
        address = "10.1.0." + std::to_string(++round);
        Client first = Enter(), second = Enter(), third = Enter();
        int n = 0;
        // n grows on every call, so each game name differs and no "EXISTS" refusal can be mistaken
        // for a rate refusal.
        auto ok = [&](Client& client) { return Tag(c.act(client, ++n), "CO") == "OK"; };
        auto refused = [&](Client& client) {
            return c.act(client, ++n).find(c.refused) != std::string::npos;
        };
        EXPECT_TRUE(ok(first)) << c.what;
        EXPECT_TRUE(ok(first)) << c.what;
        // The session's count of two is used up.
        EXPECT_TRUE(refused(first)) << c.what << ": the session's rate";
        EXPECT_TRUE(ok(second)) << c.what;
        // The address has now served three requests, two for first and one for second. So second
        // is refused though its session has room.
        EXPECT_TRUE(refused(second)) << c.what << ": the address's rate";
        clock.Advance(1);
        EXPECT_TRUE(ok(second)) << c.what << ": one more each second";
        // The token gained in that second went to second, leaving the address none for third.
        EXPECT_TRUE(refused(third)) << c.what;
        address = "10.2.0.1";
        EXPECT_TRUE(ok(third)) << c.what << ": the session from elsewhere, with its own tokens left";
        EXPECT_NE(Log().find(std::string("refused ") + c.what + " from 10.1.0."), std::string::npos) << Log();
    }
}

TEST_F(RateTest, GameChatOverTheRateIsLeftOutAndTheMoveStillCounts) {
    // The chat rate is changed, then Restart applies it.
    config.chatPerSession = {2, 60};
    Restart();
    Client eva = Enter(), jan = Enter();
    const std::string gameId = StartGame(eva, jan, "stul");
    auto chat = [&](const std::string& extra) {
        return Tag(PollGame(eva, gameId, MakeTag("CHAT", "ahoj") + extra), "CHATID");
    };
    EXPECT_EQ(chat(""), "1");
    EXPECT_EQ(chat(""), "2");
    // A third chat line is sent together with a move at position 100.
    const std::string refused = PollGame(eva, gameId, MakeTag("CHAT", "ahoj") + MakeTag("HRAJ", "100"));
    EXPECT_EQ(Tag(refused, "CO"), "OK");
    EXPECT_EQ(Tag(refused, "CHATID"), "2") << "the third line is left out";
    // The noughts' move at 100 is made though the chat line beside it was dropped.
    EXPECT_EQ(Tag(refused, "GT"), "O100") << "the move in the same poll is made";
    EXPECT_NE(Log().find("refused game chat from 10.0.0.7"), std::string::npos) << Log();
    clock.Advance(1);
    // The next line after a second is numbered 3, so the dropped line took no number.
    EXPECT_EQ(chat(""), "3");
}

}  // namespace
}  // namespace dorva::tracker::test
