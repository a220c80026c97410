// The dispatcher's fixed order and the session commands: what each reply
// makes the windows, the session data and the settings file do.

#include <gtest/gtest.h>

#include <filesystem>

#include <limits>

#include "foundations/cipher.h"
#include "tests/serverlink/dispatch_fixture.h"

namespace dorva::test {
namespace {

using DispatcherTest = DispatchFixture;
using ::testing::ElementsAre;

TEST_F(DispatcherTest, EveryCheckThatMatchesActsInTheFixedOrder) {
    // Twenty slots leave room for the message, so ShowChat is logged.
    ports.windows.chatLimit = 20;
    Reply("REFRESH", MakeTag("USC", "5") + MakeTag("NVR", "300000000") + MakeTag("NEWMSG", "A") +
                         MakeTag("NMCNT", "1") +
                         MakeTag("MSG-1", MakeTag("ID", "7") + MakeTag("OD", "Eva") + MakeTag("TX", "ahoj") +
                                              MakeTag("DT", "1.1. 10:00")) +
                         MakeTag("OLCK", "a") + MakeTag("CNT", "0") + MakeTag("T3CK", "c") +
                         MakeTag("T3STR", "top") + MakeTag("GLCK", "b") + MakeTag("GCNT", "0"));

    // Each step must be logged after the one before it, so any two steps that swap places fail
    // EXPECT_GT.
    const std::vector<std::string> order = {
        "SetUsc:5", "StartUpload:silent", "ShowChat:Eva", "OlP", "SetTop3:top", "GlP", "tmrRf.Enable"};
    int last = -1;
    for (const auto& step : order) {
        const int at = ports.log.IndexOf(step);
        EXPECT_GT(at, last) << step;
        last = at;
    }
    // A successful reply sets the light to dark green and the idle colour to bright green, and
    // adds 1 to the success score.
    EXPECT_EQ(ports.connection.light, kLightDarkGreen);
    EXPECT_EQ(measures.IdleColour, kLightBrightGreen);
    EXPECT_EQ(measures.SuccessScore, 1);
    // 300000000 is newer than the client's own version, so it is taken over and starts the silent
    // download above.
    EXPECT_EQ(dispatcher.VersionNumber(), 300000000);
}

TEST_F(DispatcherTest, BadLoginForTheOwnNameOnlyTakesUscVersionAndTheRestart) {
    session.userName = "Eva";
    const std::string news = MakeTag("USC", "3") + MakeTag("NVR", "900000000") + MakeTag("NEWMSG", "A") +
                             MakeTag("NMCNT", "1") +
                             MakeTag("MSG-1", MakeTag("ID", "1") + MakeTag("OD", "Jan")) +
                             MakeTag("OLCK", "x") + MakeTag("CNT", "0");
    // BADLOGIN carries the user's own name here, along with news, a message and a player list.
    Reply("REFRESH", MakeTag("BADLOGIN", "1") + MakeTag("UNM", "Eva") + news);

    // Only the user count and the version download are acted on before the error; the message and
    // the list are not.
    EXPECT_THAT(Log(), ElementsAre("SetUsc:3", "StartUpload:silent",
                                   "ShowError:Nastala chyba identifikace uživatele na serveru, program za 10 "
                                   "vteřin restartuje. Programátor se vám tímto omlouvá za způsobené potíže. "
                                   "Pracuje se na odstranění této chyby."));
    // The restart timer is armed for 10000 ms, which matches the 10 seconds in the error message.
    EXPECT_TRUE(dispatcher.tmrRestart().Enabled());
    EXPECT_EQ(dispatcher.tmrRestart().Interval(), 10000);
    // Nothing is queued, not even a DELMSG for the message.
    EXPECT_TRUE(Queued().empty());

    // Another user's failed identification is not ours: handled as usual.
    ports.log.Clear();
    // The timer is disarmed so the test can see that the next reply does not arm it again.
    dispatcher.tmrRestart().SetEnabled(false);
    Reply("REFRESH",
          MakeTag("BADLOGIN", "1") + MakeTag("UNM", "Jan") + MakeTag("OLCK", "y") + MakeTag("CNT", "0"));
    EXPECT_FALSE(dispatcher.tmrRestart().Enabled());
    EXPECT_TRUE(ports.log.Has("OLClear"));
    EXPECT_TRUE(ports.log.Has("tmrRf.Enable"));
}

TEST_F(DispatcherTest, OneSilentDownloadPerDistinctHigherVersion) {
    const long long own = dispatcher.VersionNumber();
    // The client's own version, which the later steps add to.
    ASSERT_EQ(own, 200040003);
    // Only the first own+1 and the first own+7 are newer than the version known at that point.
    // Equal, zero, non-numeric, repeated and lower values start nothing.
    for (const std::string& nvr :
         {std::to_string(own), std::string("0"), std::string("abc"), std::to_string(own + 1),
          std::to_string(own + 1), std::to_string(own), std::to_string(own + 7), std::to_string(own + 7)}) {
        Reply("REFRESH", MakeTag("NVR", nvr));
    }
    EXPECT_EQ(ports.log.Count("StartUpload:silent"), 2);
    // The later reply with the client's own version does not lower the kept version.
    EXPECT_EQ(dispatcher.VersionNumber(), own + 7);
}

TEST_F(DispatcherTest, AVersionTooLargeForANumberIsStillNewerAndStartsOneDownload) {
    const long long own = dispatcher.VersionNumber();
    // Negative, empty, exponent and non-numeric values are never newer. The first 20-digit value
    // clamps to the long long maximum and is newer; the repeat and the 24-digit value clamp to the
    // same maximum and are not.
    for (const std::string nvr : {"-99999999999999999999", "-5", "", "1e30", "x", "99999999999999999999",
                                  "99999999999999999999", "999999999999999999999999"}) {
        Reply("REFRESH", MakeTag("NVR", nvr));
        // The kept version never drops below the client's own.
        EXPECT_GE(dispatcher.VersionNumber(), own) << nvr;
    }
    EXPECT_EQ(ports.log.Count("StartUpload:silent"), 1);
    EXPECT_EQ(dispatcher.VersionNumber(), std::numeric_limits<long long>::max());
}

TEST_F(DispatcherTest, WhileShuttingDownOnlyTheDepartureIsHandledAndItsMessagesComeFirst) {
    dispatcher.SetShuttingDown();
    // While shutting down, a REFRESH is ignored entirely, and it does not even count as a success.
    Reply("REFRESH", MakeTag("USC", "1") + MakeTag("OLCK", "a"));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(measures.SuccessScore, 0);

    Reply("ODCHOD",
          MakeTag("NEWMSG", "A") + MakeTag("NMCNT", "1") +
              MakeTag("MSG-1", MakeTag("ID", "9") + MakeTag("OD", "Eva") + MakeTag("TX", "sbohem")));
    // The departure's messages are shown before the program ends.
    const int shown = ports.log.IndexOf("Chat1.AddMsg:Eva:sbohem");
    ASSERT_GE(shown, 0);
    EXPECT_GT(ports.log.IndexOf("EndProgram"), shown);
    // The process is ended only once.
    EXPECT_EQ(ports.process.ends, 1);
}

TEST_F(DispatcherTest, AcceptedEntryStartsTheSessionAndShowsTheSignInBarOnlyToAGuest) {
    for (const std::string type : {"HOST", "REG"}) {
        SCOPED_TRACE(type);
        ports.log.Clear();
        // The queue is emptied between the two cases, so Queued() shows only what this reply
        // added.
        queue.ResetTaskQueue();
        // An accepted entry clears the stored entry request.
        dispatcher.SetEntryRequest("<CO>PRICHOD</CO>");
        Reply("PRICHOD", MakeTag("CO", "OK") + MakeTag("CSTR", "tok") + MakeTag("UNM", "Host_12") +
                             MakeTag("UTP", type) + MakeTag("Adminn", "2") + MakeTag("NHSH", "key"));

        // The token comes from CSTR and the user name from UNM.
        EXPECT_TRUE(dispatcher.EntryRequest().empty());
        EXPECT_EQ(dispatcher.SessionToken(), "tok");
        EXPECT_EQ(session.userName, "Host_12");
        // Adminn 2 turns admin mode on and shows the invisibility box.
        EXPECT_TRUE(dispatcher.AdminMode());
        EXPECT_TRUE(ports.window.invisibleVisible);
        // Only a HOST entry shows the sign-in bar.
        EXPECT_EQ(ports.log.Has("ShowLogin"), type == "HOST");
        EXPECT_TRUE(ports.log.Has("ShowSessionMenus"));
        EXPECT_TRUE(ports.log.Has("tmrRf.Enable"));
        EXPECT_LT(ports.log.IndexOf("ShowInfo"), ports.log.IndexOf("ShowRightPanel"));
        // The guest data is written from UNM and NHSH for both entry types.
        EXPECT_EQ(settings.DbRead("GuestData"), "<GNM>Host_12</GNM><GHS>key</GHS>");
        // Every accepted entry queues CHECKAV.
        EXPECT_THAT(Queued(), ElementsAre("CHECKAV"));
        EXPECT_TRUE(ports.log.Has("UpdateUC"));
    }
}

TEST_F(DispatcherTest, AdminModeOffHidesAndUnchecksTheInvisibilityBox) {
    ports.window.invisibleVisible = ports.window.invisibleChecked = true;
    Reply("LOGIN",
          MakeTag("CO", "OK") + MakeTag("NAME", "Eva") + MakeTag("TYPE", "REG") + MakeTag("Adminn", "1"));
    EXPECT_FALSE(dispatcher.AdminMode());
    EXPECT_FALSE(ports.window.invisibleVisible);
    EXPECT_FALSE(ports.window.invisibleChecked);
}

TEST_F(DispatcherTest, RefusedEntryTakesTheFailurePathAndStillAsksForTheServerState) {
    // A refused entry arms the reconnect timer, raises the lag measure to 8 and still queues
    // CHECKAV.
    Reply("PRICHOD", MakeTag("CO", "NO"));
    EXPECT_TRUE(dispatcher.tmrReconnect().Enabled());
    EXPECT_EQ(measures.ServerLag, 8);
    EXPECT_THAT(
        Log("ShowError"),
        ElementsAre("ShowError:Nepodařilo se připojit k serveru, program se za chvíli pokusí připojit "
                    "znovu..."));
    EXPECT_THAT(Queued(), ElementsAre("CHECKAV"));
}

TEST_F(DispatcherTest, OutdatedVersionAsksAndEitherHandsOverOrStopsTheLobby) {
    Reply("PRICHOD", MakeTag("CO", "VERSION"));
    // The question is headed Verze.
    ASSERT_TRUE(ports.log.Has("AskYesNo:Verze:Verze programu, kterou máte, je již zastaralá"));
    // The fixture's download address is part of the question.
    EXPECT_NE(ports.log.Matching("AskYesNo").front().find("stáhněte si ji sami na http://dorva.example/"),
              std::string::npos);
    EXPECT_THAT(Queued(), ElementsAre("CHECKAV"));

    ports.log.Clear();
    // The reconnect timer is armed so the test can see it switched off.
    dispatcher.tmrReconnect().SetEnabled(true);
    // Declining the question stops the lobby and starts a silent download.
    ports.window.Answer(false);
    EXPECT_THAT(Log(),
                ElementsAre("ShowErrorLabel", "StopLobbyTimers", "StartUpload:silent",
                            "ShowError:Tato verze programu je již zastaralá. Je nutné provést aktualizaci."));
    EXPECT_FALSE(dispatcher.tmrReconnect().Enabled());

    // The same question is asked again; accepting it starts the updater in a normal window and
    // ends the program.
    Reply("PRICHOD", MakeTag("CO", "VERSION"));
    ports.log.Clear();
    ports.window.Answer(true);
    EXPECT_THAT(Log(), ElementsAre("StartProgram:updater:normal", "EndProgram"));
}

TEST_F(DispatcherTest, SignInReplies) {
    // Every error re-enables the form. OTHER shows no text, and an unknown CO gets the generic
    // one.
    ExpectEachReply("LOGIN", {
                                 {MakeTag("CO", "ERROR") + MakeTag("TYP", "FILLNAME"),
                                  {"ShowError:Vyplňte jméno.", "LoginFormEnabled:1"}},
                                 {MakeTag("CO", "ERROR") + MakeTag("TYP", "BADPW"),
                                  {"ShowError:Špatné jméno nebo heslo. Jména ze staré verze dorvalek je "
                                   "nutné zaregistrovat znovu.",
                                   "LoginFormEnabled:1"}},
                                 {MakeTag("CO", "ERROR") + MakeTag("TYP", "OTHER"), {"LoginFormEnabled:1"}},
                                 {MakeTag("CO", "WHAT"), {"ShowError:Neznámá chyba.", "LoginFormEnabled:1"}},
                             });
}

TEST_F(DispatcherTest, RegisteredSignInStoresTheSignInOnlyWhenAutomaticSignInIsChecked) {
    ASSERT_FALSE(settings.DbWrite("USERNAME", "old"));
    ASSERT_FALSE(settings.DbWrite("PASSWORD", Encipher("oldpw")));
    // The spaces around the name show which value is stored: the box text, not the server's NAME.
    ports.window.signInName = " Eva ";
    ports.window.password = "tajne";
    ports.window.autoSignIn = false;
    const std::string ok = MakeTag("CO", "OK") + MakeTag("NAME", "Eva") + MakeTag("TYPE", "REG");
    // With automatic sign-in off, the earlier stored name and password are kept.
    Reply("LOGIN", ok);
    EXPECT_EQ(settings.DbRead("USERNAME"), "old");
    EXPECT_EQ(Decipher(settings.DbRead("PASSWORD")), "oldpw");
    // The session takes the server's NAME.
    EXPECT_EQ(session.userName, "Eva");
    EXPECT_THAT(Log(), ElementsAre("UpdateList", "HideLogin", "ShowInfo", "tmrRf.Soon"));
    EXPECT_FALSE(ports.window.signOutVisible);  // the fake session leaves the label to UserData

    ports.window.autoSignIn = true;
    // With automatic sign-in on, the box name is stored exactly as typed, and the password is
    // stored enciphered.
    Reply("LOGIN", ok);
    EXPECT_EQ(settings.DbRead("USERNAME"), " Eva ");
    EXPECT_EQ(Decipher(settings.DbRead("PASSWORD")), "tajne");
}

TEST_F(DispatcherTest, SignOutReturnsToTheGuestAndForgetsThePassword) {
    ASSERT_FALSE(settings.DbWrite("PASSWORD", Encipher("tajne")));
    ports.window.password = "tajne";
    // Signing in as HOST clears both the stored password and the password box, and rewrites the
    // guest data from NAME and NHSH.
    Reply("LOGIN",
          MakeTag("CO", "OK") + MakeTag("NAME", "Host_5") + MakeTag("TYPE", "HOST") + MakeTag("NHSH", "k5"));
    EXPECT_EQ(settings.DbRead("PASSWORD"), "");
    EXPECT_EQ(ports.window.password, "");
    EXPECT_EQ(settings.DbRead("GuestData"), "<GNM>Host_5</GNM><GHS>k5</GHS>");
    // A guest gets the sign-in bar back and an updated user count.
    EXPECT_THAT(Log(),
                ElementsAre("UpdateList", "HideLogin", "ShowLogin", "UpdateUC", "ShowInfo", "tmrRf.Soon"));
}

TEST_F(DispatcherTest, ASettingsFileThatCannotBeWrittenIsReportedWhereTheUserLosesTheSignIn) {
    // A folder at the settings path makes every write fail.
    std::filesystem::create_directory(folder.File("dorva.ddb"));  // in the way of every write
    ports.window.signInName = "Eva";
    ports.window.password = "tajne";
    ports.window.autoSignIn = true;
    const std::string ok = MakeTag("CO", "OK") + MakeTag("NHSH", "k5");
    const std::string notRemembered =
        "ShowError:Přihlášení se nepodařilo uložit, při příštím spuštění se bude nutné přihlásit znovu.";
    const std::string notForgotten =
        "ShowError:Uložené heslo se nepodařilo smazat, program se při příštím spuštění může přihlásit sám.";

    // A registered automatic sign-in that cannot be saved is reported.
    Reply("LOGIN", ok + MakeTag("NAME", "Eva") + MakeTag("TYPE", "REG"));
    EXPECT_THAT(Log("ShowError"), ElementsAre(notRemembered));

    ports.log.Clear();
    // A guest sign-in that cannot clear the stored password is reported.
    Reply("LOGIN", ok + MakeTag("NAME", "Host_5") + MakeTag("TYPE", "HOST"));
    EXPECT_THAT(Log("ShowError"), ElementsAre(notForgotten));

    // The guest's name only: the next start makes a new guest.
    ports.log.Clear();
    // A guest entry that cannot store its guest data shows no error.
    Reply("PRICHOD", ok + MakeTag("UNM", "Host_5") + MakeTag("UTP", "HOST"));
    EXPECT_THAT(Log("ShowError"), ElementsAre());
}

TEST_F(DispatcherTest, RegistrationReplies) {
    // The stored name is in Windows-1250, and the EXISTS message shows it converted back to
    // readable text.
    ports.window.registrationName = Utf8ToCp1250("Žofie");
    ExpectEachReply(
        "REGISTRACE",
        {
            {MakeTag("CO", "ERROR") + MakeTag("TYP", "DB"),
             {"ShowError:Chyba databáze, zkuste, prosím, znovu.", "RegFormEnabled:1"}},
            {MakeTag("CO", "ERROR") + MakeTag("TYP", "EXISTS"),
             {"ShowError:Jméno Žofie je již bohužel obsazeno, zvolte prosím jiné.", "RegFormEnabled:1"}},
            {MakeTag("CO", "ERROR") + MakeTag("TYP", "EPW"),
             {"ShowError:Chyba komunikace se serverem, zkuste prosím znovu.", "RegFormEnabled:1"}},
            {MakeTag("CO", "REGOK") + MakeTag("NAME", "Zofie"), {"tmrRf.Enable", "ShowLogin"}},
            {MakeTag("CO", "ELSE"), {}},
        });
    // REGOK puts the NAME element into the sign-in box.
    EXPECT_EQ(ports.window.signInName, "Zofie");
}

}  // namespace
}  // namespace dorva::test
