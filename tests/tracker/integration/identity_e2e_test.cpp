// Entry, return of a guest, registration, sign-in and sign-out, as the
// client's start-up and sign-in panel drive them over HTTP.

#include "tests/tracker/integration/e2e_fixture.h"

namespace dorva::test {
namespace {

using IdentityE2eTest = TrackerE2eTest;

// A first entry gives a name starting "guest_", a guest key and a session token. The key later
// brings back the same name under a new token; a made-up key, or a session that belongs to someone
// else, does not.
TEST_F(IdentityE2eTest, GuestEntersAndReturnsWithItsKey) {
    TrackerClient guest(tracker);
    const std::string entry = guest.Enter();
    ASSERT_EQ(Tag(entry, "CO"), "OK") << entry;
    EXPECT_EQ(Tag(entry, "VTD"), "PRICHOD");
    // rfind with start position 0 can only match at index 0, so a result of 0 means the name
    // begins with "guest_".
    EXPECT_EQ(guest.Name().rfind("guest_", 0), 0u) << guest.Name();
    EXPECT_EQ(Tag(entry, "UTP"), "HOST");
    EXPECT_FALSE(guest.GuestKey().empty());
    EXPECT_FALSE(guest.Token().empty());
    EXPECT_EQ(Tag(guest.Send("REFRESH"), "VTD"), "REFRESH");

    const std::string firstName = guest.Name();
    const std::string firstToken = guest.Token();
    // The name and token were saved just above, so the re-entry's reply can be checked against the
    // first session.
    const std::string back = guest.ReturnAsGuest();
    EXPECT_EQ(Tag(back, "UNM"), firstName) << "the guest key keeps the name";
    EXPECT_NE(guest.Token(), firstToken) << "every entry opens a new session";

    TrackerClient impostor(tracker);
    // The first guest's real name paired with an invented key: entry still succeeds, but under a
    // different guest name. Knowing a name alone does not claim that guest.
    const std::string wrongKey = impostor.Enter(MakeTag("UNM", firstName) + MakeTag("CST", "0123abcd"));
    EXPECT_EQ(Tag(wrongKey, "CO"), "OK");
    EXPECT_NE(impostor.Name(), firstName) << "a wrong key gets a guest of its own";

    // A signed request with a session that is not this user's does nothing
    // but tell the client to enter again.
    TrackerClient forger(tracker);
    // A valid token from the impostor's session joined to the first guest's name. The reply below
    // is compared whole, so any extra tag that acting on AWAY added would fail it.
    forger.SetSession(impostor.Token(), firstName);
    const std::string refused = forger.Send("REFRESH", MakeTag("AWAY", "ANO"));
    EXPECT_EQ(refused, MakeTag("VTD", "REFRESH") + MakeTag("BADLOGIN", "1") + MakeTag("UNM", firstName));
    // An empty token gets its own refusal type, NOSESSION, distinct from the BADLOGIN flag a
    // mismatched token gets.
    forger.SetSession("", firstName);
    EXPECT_EQ(Tag(forger.Send("REFRESH"), "TYP"), "NOSESSION");
}

TEST_F(IdentityE2eTest, RegistrationSignInAndSignOut) {
    TrackerClient sarka = Guest();
    const std::string guestName = sarka.Name();
    const std::string name = Cz("Šárka");
    // Registration is done from a session that is still a guest's, the same way Registered in the
    // fixture does it.
    const std::string registered = sarka.Register(name, Cz("heslíčko"), "Z");
    ASSERT_EQ(Tag(registered, "CO"), "REGOK") << registered;
    EXPECT_EQ(Tag(registered, "NAME"), name);
    EXPECT_EQ(sarka.Name(), guestName) << "registration alone does not sign in";

    TrackerClient other = Guest();
    struct Refused {
        const char* what;
        std::string name;
        const char* type;
    };
    // EXISTS marks names that clash with a stored or reserved name, compared regardless of case.
    // EPW marks names whose form is refused; the 21-character name is one of those.
    const Refused refusals[] = {
        {"taken in another case", Cz("ŠÁRKA"), "EXISTS"},
        {"reserved for guests", "Guest_12", "EXISTS"},
        {"reserved", "$admin", "EXISTS"},
        {"space inside", "ja ja", "EPW"},
        {"too long", std::string(21, 'a'), "EPW"},
        {"a tag inside", "a<b>", "EPW"},
    };
    for (const auto& refusal : refusals) {
        // Every attempt goes through the second guest, so Šárka's session stays as registration
        // left it.
        const std::string reply = other.Register(refusal.name, "tajne");
        EXPECT_EQ(Tag(reply, "CO"), "ERROR") << refusal.what << ": " << reply;
        EXPECT_EQ(Tag(reply, "TYP"), refusal.type) << refusal.what;
    }

    const std::string wrong = sarka.SignIn(name, "spatne");
    EXPECT_EQ(Tag(wrong, "CO"), "ERROR");
    EXPECT_EQ(Tag(wrong, "TYP"), "BADPW");
    EXPECT_EQ(Tag(sarka.SignIn("", "x"), "TYP"), "FILLNAME");

    // The name is typed in lower case and still signs in, so lookup ignores case.
    const std::string right = sarka.SignIn(Cz("šárka"), Cz("heslíčko"));
    ASSERT_EQ(Tag(right, "CO"), "OK") << right;
    EXPECT_EQ(Tag(right, "NAME"), name) << "the stored spelling, whatever was typed";
    EXPECT_EQ(Tag(right, "TYPE"), "REG");
    EXPECT_EQ(Tag(right, "Adminn"), "0");
    // Only a registered user's poll carries USC; after sign-out, the check below expects none.
    EXPECT_EQ(Tag(sarka.Send("REFRESH"), "USC"), "1000") << "a registered user's rating";

    const std::string out = sarka.SignOut();
    ASSERT_EQ(Tag(out, "CO"), "OK") << out;
    EXPECT_EQ(Tag(out, "NAME"), guestName) << "back to the guest the session began as";
    EXPECT_EQ(Tag(out, "TYPE"), "HOST");
    EXPECT_FALSE(FindTag(sarka.Send("REFRESH"), "USC"));

    // Entry with name and password: right → the user, wrong → a new guest.
    TrackerClient again(tracker);
    // Entry can carry a name and password directly. A wrong password does not end in an error but
    // falls back to a fresh guest.
    const std::string entered = again.Enter(MakeTag("UNM", name) + MakeTag("UPW", Cz("heslíčko")));
    EXPECT_EQ(Tag(entered, "UTP"), "REG") << entered;
    EXPECT_EQ(Tag(entered, "UNM"), name);
    const std::string fallback = again.Enter(MakeTag("UNM", name) + MakeTag("UPW", "jine"));
    EXPECT_EQ(Tag(fallback, "CO"), "OK");
    EXPECT_EQ(Tag(fallback, "UTP"), "HOST");
    EXPECT_EQ(again.Name().rfind("guest_", 0), 0u);
}

}  // namespace
}  // namespace dorva::test
