// Registration, sign-in and sign-out through the real window's bars, the
// real client and the real tracker on loopback.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/client.h"
#include "foundations/cipher.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"

namespace dorva {
namespace {

using test::WaitFor;

TEST(SignInIntegrationTest, RegisterSignInAndSignOutBackToTheSameGuest) {
    test::TrackerProcess tracker;
    test::TempDir folder;
    tracker.Start();
    ClientOptions options;
    options.programFolder = folder.Path();
    options.serverUrl = tracker.BaseUrl() + "/tracker.php";
    options.endProgram = [] {};
    Client client(std::move(options));
    client.Start({});
    UserData& session = client.Session();
    ASSERT_TRUE(WaitFor([&] { return !session.GetUserName().empty(); }, 15000)) << tracker.Log();
    const std::string guest = session.GetUserName();
    const frmHProbe::Controls& c = frmHProbe(client.Window()).Widgets();

    // Register: the sign-in bar comes back with the new name in it.
    emit c.lblNewAccount->Clicked();
    c.txtRegName->setText(QStringLiteral("Žofie_1"));
    c.txtRegPW1->setText(QStringLiteral("tajné heslo"));
    c.txtRegPW2->setText(QStringLiteral("tajné heslo"));
    c.cmdReg->click();
    ASSERT_TRUE(WaitFor([&] { return !c.pctLogin->isHidden(); }, 15000)) << tracker.Log();
    EXPECT_TRUE(c.pctReg->isHidden());
    EXPECT_EQ(c.txtUnm->text(), QStringLiteral("Žofie_1"));
    EXPECT_EQ(session.GetUserName(), guest);

    // Sign in with spaces around the name: the server gets it trimmed, the
    // stored sign-in keeps it as typed.
    c.txtUnm->setText(QStringLiteral(" Žofie_1 "));
    c.txtPW->setText(QStringLiteral("tajné heslo"));
    ASSERT_TRUE(c.ckSP->isChecked());
    c.cmdLogin->click();
    EXPECT_FALSE(c.cmdLogin->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return session.GetUserType() == "REG"; }, 15000)) << tracker.Log();
    EXPECT_EQ(Cp1250ToUtf8(session.GetUserName()), "Žofie_1");
    EXPECT_EQ(Cp1250ToUtf8(client.Settings().DbRead("USERNAME")), " Žofie_1 ");
    EXPECT_EQ(Cp1250ToUtf8(Decipher(client.Settings().DbRead("PASSWORD"))), "tajné heslo");
    EXPECT_EQ(client.Lifecycle().PasswordCipher(), client.Settings().DbRead("PASSWORD"));
    EXPECT_FALSE(c.cmdUnLog->isHidden());
    EXPECT_TRUE(c.pctLogin->isHidden());

    // Sign out: back to the guest this client entered as.
    c.cmdUnLog->click();
    ASSERT_TRUE(WaitFor([&] { return session.GetUserType() == "HOST"; }, 15000)) << tracker.Log();
    EXPECT_EQ(session.GetUserName(), guest);
    EXPECT_EQ(client.Settings().DbRead("PASSWORD"), "");
    EXPECT_TRUE(c.txtPW->text().isEmpty());
    EXPECT_FALSE(c.pctLogin->isHidden());

    // The name is taken now.
    emit c.lblNewAccount->Clicked();
    c.txtRegName->setText(QStringLiteral("Žofie_1"));
    c.txtRegPW1->setText(QStringLiteral("jiné"));
    c.txtRegPW2->setText(QStringLiteral("jiné"));
    c.cmdReg->click();
    ASSERT_TRUE(WaitFor([&] { return c.cmdReg->isEnabled(); }, 15000));
    EXPECT_EQ(c.lblError->text(),
              QStringLiteral("Jméno Žofie_1 je již bohužel obsazeno, zvolte prosím jiné."));
}

}  // namespace
}  // namespace dorva
