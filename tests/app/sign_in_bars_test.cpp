// The sign-in and registration bars with their real widgets, offscreen: the
// registration checks reach the right boxes and hints, "Zaregistrovat se"
// leads into the name box, the client's wiring turns minimising into away
// mode, and the window never gets so small that its texts are cut.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>

#include "app/client.h"
#include "foundations/tag_record.h"
#include "lobby/sign_in.h"
#include "lobby/widgets/frm_h.h"
#include "tests/support/fake_ports.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/queued_requests.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

// The texts of the shown labels and buttons that are cut (narrower or lower
// than their text, or reaching out of their parent) or that overlap a
// neighbour.
std::vector<std::string> CutTexts(const QWidget& window) {
    // Labels and buttons that are cut go into cut as their text. Overlaps go in as "text over
    // otherName".
    std::vector<std::string> cut;
    std::vector<const QWidget*> shown;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        QString text;
        bool whole = true;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            text = label->text();
            // A word-wrapped label is judged by the height it needs at its current width. Any
            // other label must fit its size hint in both width and height.
            whole = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                      : label->sizeHint().width() <= label->width() &&
                                            label->sizeHint().height() <= label->height();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = button->text();
            // A button needs its text's advance plus 6 pixels of room.
            whole = button->fontMetrics().horizontalAdvance(text) + 6 <= button->width();
        }
        // Widgets without text are skipped entirely, including the overlap check, so they never
        // enter shown.
        if (text.isEmpty()) continue;
        // A widget reaching outside its parent's rectangle counts as cut, even if its own size is
        // enough.
        if (!w->parentWidget()->rect().contains(w->geometry())) whole = false;
        if (!whole) cut.push_back(text.toStdString());
        // Each widget is compared only with visible earlier widgets under the same parent, so an
        // overlapping pair is reported once, under the later widget's text.
        for (const QWidget* other : shown)
            if (other->parentWidget() == w->parentWidget() && other->geometry().intersects(w->geometry()))
                cut.push_back(text.toStdString() + " over " + other->objectName().toStdString());
        shown.push_back(w);
    }
    return cut;
}

class SignInBarsTest : public ::testing::Test {
protected:
    // The test makes its own connections from the window's login and register signals to SignIn,
    // so clicks reach the sign-in logic without a Client.
    SignInBarsTest() {
        window.show();
        data.SetUserName("Host123");
        QObject::connect(&window, &frmH::LoginClicked, &window, [this] { signIn.LoginClicked(); });
        QObject::connect(&window, &frmH::RegisterClicked, &window, [this] { signIn.RegisterClicked(); });
    }
    // Every bar open at once, as far as they go.
    void OpenEveryBar(bool registration) {
        if (registration)
            window.ShowRegistration();
        else
            window.ShowLogin();
        window.ShowInfo();
        window.ShowRightPanel();
        window.ShowStats();
        window.ShowError(QStringLiteral("Nepodařilo se připojit k serveru."));
        window.SetAvailability(QStringLiteral("100%"));
        window.SetUserLabel("Host12345 (0)");
        window.SetSignOutVisible(true);
        // The two slide bars are forced to their full size so they take their largest space in the
        // layout.
        for (SlideBar* bar : {c.pctGames, c.pctMSGs}) {
            bar->show();
            bar->SetSize(bar->FullSize());
        }
        // Advancing the manual scheduler lets timed slides settle. processEvents then applies the
        // pending layout before the texts are measured.
        sched.Advance(2'000);
        QApplication::processEvents();
    }
    // A tip's state is read from its text colour. The checks below use red to mean the tip is
    // marked.
    QColor TipColour(int index) const { return c.lblTip[index]->palette().color(QPalette::WindowText); }

    test::ManualScheduler sched;
    // sched has to be declared before window, and data and clock before queue, because members are
    // initialised in declaration order.
    frmH window{sched};
    frmHProbe probe{window};
    const frmHProbe::Controls& c = probe.Widgets();
    test::FakePorts ports;
    UserData data{ports.window};
    SecondsClock clock{sched.ClockSource()};
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", data, clock};
    test::TempDir folder;
    DbStore settings{folder.File("dorva.ddb")};
    SignIn signIn{queue, window, window, window, ports.windows, settings, {}};
};

TEST_F(SignInBarsTest, MinimumSizeKeepsEveryTextWholeAndApart) {
    EXPECT_EQ(window.minimumSize(), QSize(frmH::kMinimumWidth, frmH::kMinimumHeight));
    // Asking for a size below the minimum is clamped, so the window ends up at exactly its minimum
    // size.
    window.resize(500, 350);
    EXPECT_EQ(window.size(), window.minimumSize());
    for (bool registration : {false, true}) {
        SCOPED_TRACE(registration ? "registration" : "sign-in");
        OpenEveryBar(registration);
        EXPECT_EQ(CutTexts(window), std::vector<std::string>{});
    }
    // Narrower, the registration hints no longer fit: what the minimum
    // keeps from happening.
    window.setMinimumSize(0, 0);
    window.resize(640, frmH::kMinimumHeight);
    QApplication::processEvents();
    EXPECT_FALSE(CutTexts(window).empty());
}

TEST_F(SignInBarsTest, EveryBoxOfTheBarsHasAnAccessibleName) {
    for (const SlideBar* bar : {c.pctLogin, c.pctReg})
        for (const QLineEdit* box : bar->findChildren<QLineEdit*>())
            EXPECT_FALSE(box->accessibleName().isEmpty()) << box->text().toStdString();
    EXPECT_EQ(c.txtRegPW2->accessibleName(), QStringLiteral("Heslo znovu"));
}

TEST_F(SignInBarsTest, TheWindowCarriesTheProgramsOwnIconAtEverySize) {
    const QIcon icon = window.windowIcon();
    for (const int size : {16, 32, 64}) {
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.width(), size);
        // The cross's red stands in the upper left quarter.
        bool red = false;
        // Looks in the upper-left quarter for a clearly red pixel: red above 150 and green below
        // 80.
        for (int y = 0; y < size / 2; ++y)
            for (int x = 0; x < size / 2; ++x)
                if (const QColor c = image.pixelColor(x, y); c.red() > 150 && c.green() < 80) red = true;
        EXPECT_TRUE(red) << size;
    }
}

TEST_F(SignInBarsTest, NewAccountLinkLeadsIntoTheRegistrationName) {
    window.ShowLogin();
    // Focus starts in the sign-in name box, so the check below shows that the link moves it.
    c.txtUnm->setFocus();
    emit c.lblNewAccount->Clicked();
    EXPECT_FALSE(c.pctReg->isHidden());
    EXPECT_EQ(window.focusWidget(), c.txtRegName);
}

// A screen reader sees the link as a link and follows it by its press
// action; while the sign-in form is disabled there is nothing to press.
TEST_F(SignInBarsTest, NewAccountLinkIsFollowedThroughItsAccessibleAction) {
    window.ShowLogin();
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(c.lblNewAccount);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("Zaregistrovat se"));
    QAccessibleActionInterface* actions = link->actionInterface();
    ASSERT_NE(actions, nullptr);

    // While the sign-in form is disabled, the link offers no press action, and calling it anyway
    // leaves the registration bar hidden.
    window.LoginFormEnabled(false);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(c.pctReg->isHidden());

    window.LoginFormEnabled(true);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(c.pctReg->isHidden());
    EXPECT_EQ(window.focusWidget(), c.txtRegName);
}

// A reader ticks a box through its toggle action, which is no click; the
// program's own settings of the boxes are not reported.
TEST_F(SignInBarsTest, CheckBoxesToggledByAReaderAreReported) {
    std::vector<std::string> heard;
    QObject::connect(&window, &frmH::AutoLoginClicked, &window,
                     [&](bool on) { heard.push_back(on ? "auto on" : "auto off"); });
    QObject::connect(&window, &frmH::InvisibleClicked, &window,
                     [&](bool on) { heard.push_back(on ? "invisible on" : "invisible off"); });
    window.ShowLogin();
    window.SetInvisibleBoxVisible(true);
    // Both boxes are toggled through their accessible toggle action, not by a click. This checks
    // that the window reports changes that do not come from clicks.
    for (QWidget* box : {static_cast<QWidget*>(c.ckSP), static_cast<QWidget*>(c.ckInvisible)}) {
        QAccessibleInterface* check = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(check, nullptr);
        check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
    // These setters change the boxes in code afterwards, so heard must still hold only the two
    // toggles.
    window.SetAutoSignIn(false);
    window.SetInvisibleBoxVisible(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"auto on", "invisible on"}));
}

TEST_F(SignInBarsTest, RegistrationChecksMarkTheBoxesOfTheBar) {
    window.ShowRegistration();
    // A name with disallowed characters marks tip 0 red and opens a message box. The box is closed
    // before the next check.
    c.txtRegName->setText(QStringLiteral("Jörg"));
    c.cmdReg->click();
    EXPECT_EQ(TipColour(0), QColor(255, 0, 0));
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Jméno"));
    EXPECT_EQ(box->text(), QStringLiteral("Jméno obsahuje nepovolené znaky!"));
    box->close();

    // The two passwords differ only in case. Tip 2 turns red and nothing is queued, so the
    // comparison is case-sensitive.
    c.txtRegName->setText(QStringLiteral("Žofie"));
    c.txtRegPW1->setText(QStringLiteral("tajné"));
    c.txtRegPW2->setText(QStringLiteral("Tajné"));
    c.cmdReg->click();
    EXPECT_EQ(TipColour(2), QColor(255, 0, 0));
    EXPECT_TRUE(test::QueuedRequests(queue).empty());

    c.txtRegPW2->setText(QStringLiteral("tajné"));
    // The e-mail is trimmed before the request is sent. Tip 4 is still marked, yet the request is
    // queued and the button is disabled.
    c.txtEmail->setText(QStringLiteral("  zofie.example.cz "));
    c.optZena->setChecked(true);
    c.cmdReg->click();
    EXPECT_EQ(c.txtEmail->text(), QStringLiteral("zofie.example.cz"));
    EXPECT_EQ(TipColour(4), QColor(255, 0, 0));
    EXPECT_FALSE(c.cmdReg->isEnabled());
    const auto queued = test::QueuedRequests(queue);
    ASSERT_EQ(queued.size(), 1u);
    // The name and password travel in Windows-1250 bytes, and optZena is sent as POHLAVI "Z".
    EXPECT_EQ(Cp1250ToUtf8(GetTag(queued[0].record, "JMENO")), "Žofie");
    EXPECT_EQ(Cp1250ToUtf8(GetTag(queued[0].record, "PASSWORD")), "tajné");
    EXPECT_EQ(GetTag(queued[0].record, "POHLAVI"), "Z");
    EXPECT_EQ(GetTag(queued[0].record, "EMAIL"), "zofie.example.cz");
}

TEST_F(SignInBarsTest, SignInLocksTheFormUntilTheAnswer) {
    window.ShowLogin();
    // The name is trimmed to "Eva" before it is queued, and the form stays locked until an answer
    // arrives.
    c.txtUnm->setText(QStringLiteral(" Eva "));
    c.txtPW->setText(QStringLiteral("tajne"));
    c.cmdLogin->click();
    EXPECT_FALSE(c.cmdLogin->isEnabled());
    EXPECT_FALSE(c.txtUnm->isEnabled());
    const auto queued = test::QueuedRequests(queue);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(GetTag(queued[0].record, "JMENO"), "Eva");
}

// The client's own wiring: the window's buttons and its state reach the
// logic.
class ClientWiringTest : public ::testing::Test {
protected:
    // A manual scheduler and a scripted transfer replace the client's timers and network, so the
    // test runs without the server at the URL.
    ClientWiringTest() {
        options.programFolder = folder.Path();
        options.serverUrl = "http://127.0.0.1:8080/tracker.php";
        options.timers = &sched;
        options.transfer = &transfer;
    }
    test::ManualScheduler sched;
    test::ScriptedTransfer transfer{sched};
    test::TempDir folder;
    ClientOptions options;
};

TEST_F(ClientWiringTest, MinimisingGoesAwayAndSignOutAsksForTheGuest) {
    Client client(options);
    frmH& window = client.Window();
    frmHProbe probe{window};
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    // Minimising switches the window to away mode, and restoring it switches back.
    EXPECT_TRUE(window.Away());
    // No notification area offscreen: the window stays in the task bar.
    EXPECT_TRUE(window.isVisible());
    window.setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(window.Away());

    // A stored guest name lets the sign-out request ask for that guest: JMENO carries GNM's value
    // and UNLOG is "A".
    ASSERT_FALSE(client.Settings().DbWrite("GuestData", MakeTag("GNM", "Host7") + MakeTag("GHS", "k")));
    probe.Widgets().cmdUnLog->click();
    const auto queued = test::QueuedRequests(client.Queue());
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(GetTag(queued[0].record, "JMENO"), "Host7");
    EXPECT_EQ(GetTag(queued[0].record, "UNLOG"), "A");
}

}  // namespace
}  // namespace dorva
