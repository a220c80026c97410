// Entry, registration, sign-in and sign-out, and the session check.

#include "tests/tracker/protocol/service_fixture.h"

#include "foundations/windows1250.h"

namespace dorva::tracker::test {
namespace {

using IdentityTest = ServiceTest;

// The version parts 2, 4 and 3 come back packed as 200040003. NHSH is the guest key the client
// keeps for its return, and CSTR is the session token. Both are 32 characters and must differ,
// since the key carries over to later entries while each entry gets its own token.
TEST_F(IdentityTest, GuestEntersAndReturnsWithItsKey) {
    const std::string first = Ask("<CO>PRICHOD</CO><V1>2</V1><V2>4</V2><V3>3</V3><CHCK>   </CHCK>");
    EXPECT_EQ(Tag(first, "VTD"), "PRICHOD");
    EXPECT_EQ(Tag(first, "CO"), "OK");
    EXPECT_EQ(Tag(first, "NVR"), "200040003");
    EXPECT_EQ(Tag(first, "UNM"), "guest_1");
    EXPECT_EQ(Tag(first, "UTP"), "HOST");
    EXPECT_EQ(Tag(first, "ADMINN"), "0");
    EXPECT_EQ(Tag(first, "NHSH").size(), 32u);
    EXPECT_EQ(Tag(first, "CSTR").size(), 32u);
    EXPECT_NE(Tag(first, "CSTR"), Tag(first, "NHSH"));

    // Returning with the stored name and key keeps guest_1 and the same key, but the token differs
    // from the first one.
    const Client back = Enter(MakeTag("UNM", "guest_1") + MakeTag("CST", Tag(first, "NHSH")));
    EXPECT_EQ(back.name, "guest_1");
    EXPECT_EQ(back.guestKey, Tag(first, "NHSH"));
    EXPECT_NE(back.token, Tag(first, "CSTR")) << "every entry opens a fresh session";

    // A key that does not match gives a fresh guest rather than an error, and numbering goes on at
    // guest_2.
    const Client stranger = Enter(MakeTag("UNM", "guest_1") + MakeTag("CST", "wrong"));
    EXPECT_EQ(stranger.name, "guest_2");
}

TEST_F(IdentityTest, OldVersionIsRefused) {
    // The entry below sends 2, 4 and 2, which packs to 200040002, one below this minimum. It is
    // answered VERSION with no token.
    config.minimumVersion = 200040003;
    Restart();
    const std::string old = Ask("<CO>PRICHOD</CO><V1>2</V1><V2>4</V2><V3>2</V3><CHCK>   </CHCK>");
    EXPECT_EQ(Tag(old, "CO"), "VERSION");
    EXPECT_EQ(Tag(old, "VTD"), "PRICHOD");
    EXPECT_EQ(Tag(old, "CSTR"), "");
    // guest_1 is still free afterwards, so the refused entry used up no guest number.
    EXPECT_EQ(Enter().name, "guest_1") << "the refused entry made no guest";
}

TEST_F(IdentityTest, RegistrationChecksEveryField) {
    Registered("Eva");
    Client client = Enter();
    // Each case changes one field of an otherwise valid registration. Names are compared without
    // letter case, so eva collides with Eva and any spelling of the guest_ prefix counts as taken.
    struct Case {
        std::string name, password, sex, email, type;
    } cases[] = {
        {"eva", "x", "Z", "", "EXISTS"},  // taken, whatever the case
        {"guest_9", "x", "M", "", "EXISTS"},
        {"GUEST_x", "x", "M", "", "EXISTS"},
        {"jan novak", "x", "M", "", "EPW"},
        {"jan<b>", "x", "M", "", "EPW"},
        {"abcdefghijklmnopqrstu", "x", "M", "", "EPW"},  // 21 characters
        {"jan", "", "M", "", "EPW"},
        {"jan", std::string(33, 'p'), "M", "", "EPW"},
        {"jan", "x", "X", "", "EPW"},
        {"jan", "x", "M", "123456789012345678901", "EPW"},
    };
    // All cases go through the same guest client in turn, so each refusal must leave the client
    // able to try again.
    for (const auto& c : cases) {
        const std::string reply = Send(client, "REGISTRACE",
                                       MakeTag("JMENO", c.name) + MakeTag("PASSWORD", c.password) +
                                           MakeTag("POHLAVI", c.sex) + MakeTag("EMAIL", c.email));
        EXPECT_EQ(Tag(reply, "CO"), "ERROR") << c.name;
        EXPECT_EQ(Tag(reply, "TYP"), c.type) << c.name;
    }
    // Letters with diacritics, a dot, an underscore, digits and an at sign pass as a name when
    // sent in Windows-1250, and the name comes back byte for byte. A 32-character password passes,
    // while 33 failed above. GETUC then counts two users: Eva and this one.
    const std::string czech = Utf8ToCp1250("Žofie.Říhová_1@x");
    const std::string ok = Send(client, "REGISTRACE",
                                MakeTag("JMENO", czech) + MakeTag("PASSWORD", std::string(32, 'p')) +
                                    MakeTag("POHLAVI", "Z") + MakeTag("EMAIL", "z@x.cz"));
    EXPECT_EQ(Tag(ok, "CO"), "REGOK");
    EXPECT_EQ(Tag(ok, "NAME"), czech);
    EXPECT_EQ(Tag(Send(client, "GETUC"), "POCET"), "2");

    // With the store failing, the refusal type is DB, and after recovery the count is still two.
    store.SetFailing(true);
    const std::string down = Send(
        client, "REGISTRACE", MakeTag("JMENO", "petr") + MakeTag("PASSWORD", "x") + MakeTag("POHLAVI", "M"));
    EXPECT_EQ(Tag(down, "TYP"), "DB");
    store.SetFailing(false);
    EXPECT_EQ(Tag(Send(client, "GETUC"), "POCET"), "2") << "a failed registration leaves no user behind";
}

TEST_F(IdentityTest, AdministratorNamesAreRegisteredOnlyFromTheCommandLine) {
    // "Boss" is configured and nobody holds the name: the operator is told,
    // and no guest can take it, whatever the letter case.
    EXPECT_NE(Log().find("administrator Boss is not registered"), std::string::npos) << Log();
    // Every letter case of the configured name is refused as EXISTS, and no user is made.
    Client client = Enter();
    for (const std::string name : {"Boss", "boss", "BOSS"}) {
        const std::string reply = Send(client, "REGISTRACE",
                                       MakeTag("JMENO", name) + MakeTag("PASSWORD", "x") +
                                           MakeTag("POHLAVI", "M") + MakeTag("EMAIL", ""));
        EXPECT_EQ(Tag(reply, "CO"), "ERROR") << name;
        EXPECT_EQ(Tag(reply, "TYP"), "EXISTS") << name;
    }
    EXPECT_EQ(Tag(Send(client, "GETUC"), "POCET"), "0");

    ClearLog();
    // After ClearLog, registering the name writes nothing more about Boss. Entry with its password
    // then gives a registered user with ADMINN 2, where a guest gets 0.
    Administrator("tajne");
    EXPECT_EQ(Log().find("Boss"), std::string::npos) << Log();
    const std::string entry = Ask(MakeTag("CO", "PRICHOD") + MakeTag("UNM", "Boss") +
                                  MakeTag("UPW", "tajne") + MakeTag("CHCK", "   "));
    EXPECT_EQ(Tag(entry, "UTP"), "REG");
    EXPECT_EQ(Tag(entry, "ADMINN"), "2");
}

TEST_F(IdentityTest, SignInAndSignOutKeepTheSession) {
    Registered("Eva", "tajne");
    Client client = Enter();
    const std::string guestName = client.name;
    const std::string guestKey = client.guestKey;

    // An empty name gives FILLNAME. The password is compared with its letter case while the name
    // is not, so TAJNE fails for eva. An unknown name gets the same BADPW as a wrong password.
    EXPECT_EQ(Tag(Send(client, "LOGIN", MakeTag("JMENO", "") + MakeTag("PASSWORD", "x")), "TYP"), "FILLNAME");
    EXPECT_EQ(Tag(Send(client, "LOGIN", MakeTag("JMENO", "eva") + MakeTag("PASSWORD", "TAJNE")), "TYP"),
              "BADPW");
    EXPECT_EQ(Tag(Send(client, "LOGIN", MakeTag("JMENO", "nikdo") + MakeTag("PASSWORD", "x")), "TYP"),
              "BADPW");

    // A successful LOGIN keeps the session token and the guest key; only the name the token signs
    // for changes, so the client just renames itself.
    const std::string in = Send(client, "LOGIN", MakeTag("JMENO", "eva") + MakeTag("PASSWORD", "tajne"));
    EXPECT_EQ(Tag(in, "CO"), "OK");
    EXPECT_EQ(Tag(in, "NAME"), "Eva") << "the registered spelling";
    EXPECT_EQ(Tag(in, "TYPE"), "REG");
    EXPECT_EQ(Tag(in, "NHSH"), guestKey);
    client.name = "Eva";
    EXPECT_EQ(Tag(Send(client, "REFRESH"), "USC"), "1000") << "the old token now signs for Eva";

    // Signing out is a LOGIN with the guest's name, its key in NHSH and UNLOG A. It hands back the
    // same guest with the same key.
    const std::string out = Send(
        client, "LOGIN", MakeTag("JMENO", guestName) + MakeTag("NHSH", guestKey) + MakeTag("UNLOG", "A"));
    EXPECT_EQ(Tag(out, "CO"), "OK");
    EXPECT_EQ(Tag(out, "NAME"), guestName);
    EXPECT_EQ(Tag(out, "TYPE"), "HOST");
    EXPECT_EQ(Tag(out, "NHSH"), guestKey);
    client.name = guestName;

    const std::string stranger =
        Send(client, "LOGIN", MakeTag("JMENO", guestName) + MakeTag("NHSH", "bad") + MakeTag("UNLOG", "A"));
    EXPECT_NE(Tag(stranger, "NAME"), guestName) << "a wrong guest key gets a new guest";
    EXPECT_EQ(Tag(stranger, "NAME").rfind("guest_", 0), 0u);
    EXPECT_NE(Tag(stranger, "NHSH"), guestKey);
}

// An entry with UPW matches the name whatever its case and answers with the registered spelling. A
// wrong password gives a guest instead of an error.
TEST_F(IdentityTest, EntryWithPasswordFallsBackToAGuest) {
    Administrator("pw");
    const Client boss = Enter(MakeTag("UNM", "boss") + MakeTag("UPW", "pw"));
    EXPECT_EQ(boss.name, "Boss");
    const std::string reply = Ask("<CO>PRICHOD</CO><UNM>Boss</UNM><UPW>pw</UPW><CHCK>   </CHCK>");
    EXPECT_EQ(Tag(reply, "UTP"), "REG");
    EXPECT_EQ(Tag(reply, "ADMINN"), "2");
    const Client wrong = Enter(MakeTag("UNM", "Boss") + MakeTag("UPW", "changed"));
    EXPECT_EQ(wrong.name.rfind("guest_", 0), 0u);
    // IsSlow judges a request by its contents. Entries with a password, LOGIN with PASSWORD and
    // any REGISTRACE are slow; a sign-out LOGIN, a plain entry and a refresh are not.
    EXPECT_TRUE(service->IsSlow("<CO>PRICHOD</CO><UNM>Boss</UNM><UPW>pw</UPW>"));
    EXPECT_FALSE(service->IsSlow("<CO>PRICHOD</CO>"));
    EXPECT_TRUE(service->IsSlow("<CO>LOGIN</CO><JMENO>a</JMENO><PASSWORD>b</PASSWORD>"));
    EXPECT_FALSE(service->IsSlow("<CO>LOGIN</CO><JMENO>a</JMENO><NHSH>b</NHSH><UNLOG>A</UNLOG>"));
    EXPECT_TRUE(service->IsSlow("<CO>REGISTRACE</CO>"));
    EXPECT_FALSE(service->IsSlow("<CO>REFRESH</CO>"));
}

TEST_F(IdentityTest, SignedRequestsNeedTheirSession) {
    Client eva = Registered("Eva");
    Client forged = eva;
    // A well-formed token that no session holds gets exactly this reply, naming the user it was
    // signed as.
    forged.token = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(Send(forged, "REFRESH"), "<VTD>REFRESH</VTD><BADLOGIN>1</BADLOGIN><UNM>Eva</UNM>");

    Client impostor = eva;
    // A real token under a name it was not issued for is also refused, and the command behind it
    // has no effect.
    impostor.name = "Boss";
    EXPECT_EQ(Tag(Send(impostor, "CGAME", MakeTag("NAZEV", "hra")), "BADLOGIN"), "1");
    EXPECT_EQ(Tag(Send(eva, "GETGL"), "GCNT"), "0") << "the refused request created nothing";

    Client empty = eva;
    // Without any token the reply is an ERROR with NOSESSION rather than BADLOGIN.
    empty.token.clear();
    const std::string none = Send(empty, "REFRESH");
    EXPECT_EQ(Tag(none, "CO"), "ERROR");
    EXPECT_EQ(Tag(none, "TYP"), "NOSESSION");
    EXPECT_EQ(Tag(none, "BADLOGIN"), "");

    // A typed text holding the signature's tags cannot stand in for it.
    const std::string typed = Ask(MakeTag("CO", "POSTMSG1") + MakeTag("USR", "Eva") +
                                  MakeTag("MSG", "<CST>x</CST><UNM>Boss</UNM>") + MakeTag("CHCK", "   ") +
                                  MakeTag("CST", eva.token) + MakeTag("UNM", eva.name));
    // OK shows the request was signed by the CST and UNM at its end, not by the copies inside the
    // message text.
    EXPECT_EQ(Tag(typed, "CO"), "OK");

    // ODCHOD answers with its own VTD and drops the token.
    EXPECT_EQ(Tag(Send(eva, "ODCHOD"), "VTD"), "ODCHOD");
    EXPECT_EQ(Tag(Send(eva, "REFRESH"), "BADLOGIN"), "1") << "departure ends the session";
}

TEST_F(IdentityTest, SessionsExpireAfterADayWithoutRequests) {
    Client eva = Registered("Eva");
    // The refresh at 23 h renews the session, so expiry counts from that refresh. 24 h plus one
    // second later, and after a Tick, the token is refused.
    clock.Advance(23 * 3600);
    EXPECT_EQ(Tag(Send(eva, "REFRESH"), "BADLOGIN"), "");
    clock.Advance(24 * 3600 + 1);
    service->Tick();
    EXPECT_EQ(Tag(Send(eva, "REFRESH"), "BADLOGIN"), "1");
}

}  // namespace
}  // namespace dorva::tracker::test
