// The sign-in, registration and sign-out forms: which checks stop a click
// and with what, what each request carries, and what the stored sign-in
// keeps once the server has answered.

#include "lobby/sign_in.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundations/cipher.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "serverlink/dispatcher.h"
#include "serverlink/task_executor.h"
#include "tests/support/lobby_rig.h"
#include "tests/support/queued_requests.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Returns whatever input the test set. SetEmail writes back into that input, so a test can see the
// email the form was given. Each tip colour change is logged as "lblTipN:red" or ":black".
class FakeRegistrationForm : public RegistrationFormPort {
public:
    explicit FakeRegistrationForm(PortLog& log) : log(log) {}
    RegistrationInput Registration() const override { return input; }
    void SetEmail(const std::string& email) override { input.email = email; }
    void SetTipRed(int index, bool red) override {
        log.Add("lblTip" + std::to_string(index) + (red ? ":red" : ":black"));
    }
    PortLog& log;
    RegistrationInput input;  // Windows-1250
};

class SignInTest : public ::testing::Test, protected LobbyRig {
protected:
    // This name signs the requests, as the UNM of the registration shows.
    SignInTest() { data.SetUserName("Host123"); }

    // Fills the registration bar with UTF-8 texts.
    void Fill(std::string_view name, std::string_view pw1, std::string_view pw2,
              std::string_view email = {}) {
        form.input = {Utf8ToCp1250(name), Utf8ToCp1250(pw1), Utf8ToCp1250(pw2), Utf8ToCp1250(email), false};
    }
    std::vector<QueuedRequest> Queued() const { return QueuedRequests(queue); }
    // A request that was waiting before the click.
    void QueueRefresh() { queue.QueueRequest(MakeTag("CO", "REFRESH"), true, "REFRESH"); }

    TempDir folder;
    DbStore settings{folder.File("dorva.ddb")};
    FakeRegistrationForm form{ports.log};
    // "unset" stays until the sign-in callback runs, so the tests can see it was never called.
    std::string cipher = "unset";
    SignIn signIn{queue, ports.window, ports.window, form, ports.windows, settings, [this](std::string c) {
                      cipher = std::move(c);
                  }};
};

// The accepted names show letters, digits, '.', '_', '@' and the listed accented letters passing.
// The rejected ones show a space, a hyphen, markup, a leading space and other accented letters
// failing. The checks run as characters, empty name, empty first password, then equal passwords,
// which is case and space sensitive. Each failure shows one message and reddens one tip: 0 for the
// name, 1 for the password, 2 for the repeat.
TEST_F(SignInTest, RegistrationChecksRunInOrderAndTheFirstFailureEndsTheClick) {
    struct Case {
        const char* name;
        const char* pw1;
        const char* pw2;
        std::vector<std::string> log;  // what the user sees; empty: the request leaves
    };
    const std::string badCharacters = "ShowErrorBox:Jméno:Jméno obsahuje nepovolené znaky!";
    const std::vector<Case> cases = {
        {"eva.nova_1@x", "pw", "pw", {}},
        {"žluťoučký", "pw", "pw", {}},
        {"ŽLUŤOUČKÝ", "pw", "pw", {}},
        {"ěščřžýáíéóťňďůúűüç", "pw", "pw", {}},
        {"ĚŠČŘŽÝÁÍÉÓŤŇĎŮÚŰÜÇ09", "pw", "pw", {}},
        {"Jörg", "pw", "pw", {badCharacters, "lblTip0:red"}},
        {"Łukasz", "pw", "pw", {badCharacters, "lblTip0:red"}},
        {"eva nova", "pw", "pw", {badCharacters, "lblTip0:red"}},
        {"eva-nova", "pw", "pw", {badCharacters, "lblTip0:red"}},
        {"eva<b>", "pw", "pw", {badCharacters, "lblTip0:red"}},
        {" eva", "pw", "pw", {badCharacters, "lblTip0:red"}},
        // The character check comes first, even before the empty passwords.
        {"Jörg", "", "", {badCharacters, "lblTip0:red"}},
        // An empty name passes the character check and stops at the next.
        {"", "", "", {"ShowError:Jméno není vyplňeno!", "lblTip0:red"}},
        {"eva", "", "", {"ShowError:Heslo není vyplňeno!", "lblTip1:red"}},
        {"eva", "", "x", {"ShowError:Heslo není vyplňeno!", "lblTip1:red"}},
        {"eva", "Tajne", "tajne", {"ShowError:Hesla nesouhlasí!", "lblTip2:red"}},
        {"eva", "tajne", "tajne ", {"ShowError:Hesla nesouhlasí!", "lblTip2:red"}},
    };
    for (const Case& c : cases) {
        ports.log.Clear();
        // Log and queue are reset, so each case is judged alone.
        queue.ResetTaskQueue();
        Fill(c.name, c.pw1, c.pw2);
        signIn.RegisterClicked();
        if (c.log.empty()) {
            // On success the only call the window sees is disabling the form, and the name reaches
            // JMENO unchanged.
            EXPECT_THAT(ports.log.entries, ElementsAre("RegFormEnabled:0")) << c.name;
            ASSERT_EQ(Queued().size(), 1u) << c.name;
            EXPECT_EQ(Cp1250ToUtf8(GetTag(Queued()[0].record, "JMENO")), c.name);
        } else {
            EXPECT_EQ(ports.log.entries, c.log) << c.name;
            EXPECT_THAT(Queued(), IsEmpty()) << c.name;
        }
    }
}

// The waiting REFRESH is gone: registration leaves its request alone in the queue. The password
// keeps its spaces, while the email is trimmed both in the request and back in the form.
TEST_F(SignInTest, RegistrationSendsItsFieldsFromAnEmptyQueue) {
    QueueRefresh();
    Fill("Eva", " Tajné heslo ", " Tajné heslo ", "  eva@example.cz ");
    form.input.female = true;
    signIn.RegisterClicked();

    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].name, "REGISTRACE");
    const std::string& record = queued[0].record;
    EXPECT_EQ(GetTag(record, "CO"), "REGISTRACE");
    EXPECT_EQ(GetTag(record, "JMENO"), "Eva");
    EXPECT_EQ(GetTag(record, "PASSWORD"), Utf8ToCp1250(" Tajné heslo "));
    EXPECT_EQ(GetTag(record, "POHLAVI"), "Z");
    EXPECT_EQ(GetTag(record, "EMAIL"), "eva@example.cz");
    EXPECT_EQ(GetTag(record, "UNM"), "Host123");
    EXPECT_EQ(form.input.email, "eva@example.cz");

    // POHLAVI is Z for female and M otherwise. A blank email still sends an EMAIL element, now
    // empty.
    form.input.female = false;
    form.input.email = "   ";
    signIn.RegisterClicked();
    EXPECT_EQ(GetTag(Queued().back().record, "POHLAVI"), "M");
    EXPECT_TRUE(FindTag(Queued().back().record, "EMAIL"));
    EXPECT_EQ(GetTag(Queued().back().record, "EMAIL"), "");
    EXPECT_EQ(form.input.email, "");
}

// A missing '@' shows an error and reddens tip 4, but the click goes on: the form is disabled and
// the request is queued with the trimmed email.
TEST_F(SignInTest, EmailWithoutAtSignOnlyWarns) {
    Fill("Eva", "pw", "pw", " eva.example.cz ");
    signIn.RegisterClicked();
    EXPECT_THAT(ports.log.entries,
                ElementsAre("ShowError:V emailu by měl být zavináč.", "lblTip4:red", "RegFormEnabled:0"));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(GetTag(Queued()[0].record, "EMAIL"), "eva.example.cz");
}

// With a game open, registration first disables its form, then shows the error and enables it
// again. Sign-in and sign-out only show their errors, queue nothing and never reach the cipher
// callback.
TEST_F(SignInTest, NoRegistrationSignInOrSignOutWhileAGameIsOpen) {
    ports.windows.OpenGame(1);
    QueueRefresh();
    Fill("Eva", "pw", "pw");
    signIn.RegisterClicked();
    signIn.LoginClicked();
    signIn.SignOutClicked();
    EXPECT_THAT(
        ports.log.entries,
        ElementsAre("RegFormEnabled:0",
                    "ShowError:Než dokončíte registraci, ukončete rozehrané hry a zavřete je.",
                    "RegFormEnabled:1", "ShowError:Nemůžete se přihlásit, pokud máte otevřené nějaké hry.",
                    "ShowError:Nemůžete se odhlásit, pokud máte otevřené nějaké hry."));
    // What was waiting still waits.
    EXPECT_THAT(QueuedNames(queue), ElementsAre("REFRESH"));
    EXPECT_EQ(cipher, "unset");
}

// The name is trimmed and the password is sent as typed. There is no UNLOG element, and the
// callback gets the enciphered typed password.
TEST_F(SignInTest, SignInSendsTheTrimmedNameAndThePasswordAsTyped) {
    QueueRefresh();
    ports.window.signInName = "  Eva ";
    ports.window.password = " tajné ";
    signIn.LoginClicked();

    EXPECT_THAT(ports.log.entries, ElementsAre("LoginFormEnabled:0"));
    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].name, "LOGIN");
    EXPECT_EQ(GetTag(queued[0].record, "JMENO"), "Eva");
    EXPECT_EQ(GetTag(queued[0].record, "PASSWORD"), " tajné ");
    EXPECT_FALSE(FindTag(queued[0].record, "UNLOG"));
    EXPECT_EQ(cipher, Encipher(" tajné "));
}

TEST_F(SignInTest, SignOutAsksForTheStoredGuestWithoutLockingTheForm) {
    QueueRefresh();
    // DbWrite returns false when the write succeeds.
    ASSERT_FALSE(settings.DbWrite("GuestData", MakeTag("GNM", "Host123") + MakeTag("GHS", "k3y")));
    // Signing out logs nothing, so the form stays enabled. It sends a LOGIN built from the stored
    // guest, GNM as JMENO and GHS as NHSH, with UNLOG = A.
    signIn.SignOutClicked();
    EXPECT_THAT(ports.log.entries, IsEmpty());
    auto queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].name, "LOGIN");
    EXPECT_EQ(GetTag(queued[0].record, "JMENO"), "Host123");
    EXPECT_EQ(GetTag(queued[0].record, "NHSH"), "k3y");
    EXPECT_EQ(GetTag(queued[0].record, "UNLOG"), "A");

    // No guest stored: both elements are sent empty.
    ASSERT_FALSE(settings.DbWrite("GuestData", ""));
    signIn.SignOutClicked();
    queued = Queued();
    // Still one request: the new sign-out replaced the previous one in the queue.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_TRUE(FindTag(queued[0].record, "JMENO"));
    EXPECT_EQ(GetTag(queued[0].record, "JMENO"), "");
    EXPECT_EQ(GetTag(queued[0].record, "NHSH"), "");
    EXPECT_EQ(GetTag(queued[0].record, "UNLOG"), "A");
}

// The whole way from the click to the stored sign-in: the executor sends
// the request to a scripted server and the dispatcher stores the answer.
class SignInChainTest : public SignInTest {
protected:
    ServerMeasures measures;
    // The dispatcher handles replies into the same queue, session data and settings the SignIn
    // uses.
    Dispatcher dispatcher{queue, measures, data, lobby, ports.Ports(), settings, time, {}};
    ScriptedTransfer transfer{time};
    // The executor sends queued requests through the scripted transfer on the manual time.
    TaskExecutor executor{queue, transfer, time, clock, measures, dispatcher, ports.connection};
};

TEST_F(SignInChainTest, SentNameIsTrimmedButTheStoredOneKeepsItsSpaces) {
    // The scripted server answers the LOGIN with OK, the name Eva and the type REG.
    transfer.Expect(TransferScript::Answer(MakeTag("VTD", "LOGIN") + MakeTag("CO", "OK") +
                                           MakeTag("NAME", "Eva") + MakeTag("TYPE", "REG")));
    ports.window.signInName = " Eva  ";
    ports.window.password = "tajne";
    ports.window.autoSignIn = true;
    signIn.LoginClicked();
    // Advancing a second lets the executor send the request and the dispatcher handle the answer.
    time.Advance(1'000);

    // The reply's quick refresh follows the sign-in.
    ASSERT_GE(transfer.Urls().size(), 1u);
    EXPECT_EQ(GetTag(RequestRecord(transfer.Urls()[0]), "CO"), "LOGIN");
    EXPECT_EQ(GetTag(RequestRecord(transfer.Urls()[0]), "JMENO"), "Eva");
    // The sent JMENO is trimmed, yet with autoSignIn set the stored USERNAME keeps the field's
    // spaces. The password is stored enciphered, and UserData takes the reply's NAME.
    EXPECT_EQ(settings.DbRead("USERNAME"), " Eva  ");
    EXPECT_EQ(Decipher(settings.DbRead("PASSWORD")), "tajne");
    EXPECT_EQ(data.GetUserName(), "Eva");
    EXPECT_EQ(cipher, Encipher("tajne"));
}

}  // namespace
}  // namespace dorva::test
