// Private messages between real clients through the real tracker on
// loopback: the exchange as both windows show it, the history after a
// restart, and a partner beyond the twenty chat windows waiting on the
// server for a free slot.

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <memory>
#include <string>

#include "app/client.h"
#include "chat/widgets/frm_chat_pattern.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "serverlink/ports/window_text.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/qt_wait.h"
#include "tests/support/real_client.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"
#include "tests/tracker/integration/tracker_client.h"

namespace dorva {
namespace {

using test::WaitFor;

// The WaitFor limit for entering and for a sent line to show up; 30000 below is read as 15 s plus
// a margin.
constexpr int kEntry = 15000;
// A refused message is offered again 15 s after its last offer.
constexpr int kReoffer = 30000;

// One tracker per test, started before each test runs. The two program folders give two separate
// identities, and folder 0 is reused when a client restarts.
class ChatIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { tracker.Start(); }

    // Clears the caller's end flag before the client can set it. A failed entry is reported as a
    // non-fatal failure with the tracker's log, and the client is still returned.
    std::unique_ptr<Client> Enter(const test::TempDir& folder, bool& ended) {
        ended = false;
        auto client =
            std::make_unique<Client>(test::RealClientOptions(tracker, folder, [&ended] { ended = true; }));
        client->Start({});
        EXPECT_TRUE(WaitFor([&] { return test::Entered(*client); }, kEntry)) << tracker.Log();
        return client;
    }

    static frmChatPattern* Chat(Client& client, const std::string& partner) {
        // Slot 0 means no chat with that partner is open. The dynamic_cast also gives null if the
        // form is of another type.
        const int slot = client.WindowSlots().Slots().GetChatFormByUser(partner);
        return slot == 0 ? nullptr : dynamic_cast<frmChatPattern*>(client.WindowSlots().ChatForm(slot));
    }
    // The messages as a screen reader reads them.
    static QStringList Messages(Client& client, const std::string& partner) {
        // Stays empty when no chat with the partner is open.
        QStringList names;
        if (frmChatPattern* chat = Chat(client, partner)) {
            const ChatWindow& view = chat->View();
            for (int i = 0; i < view.AccessibleRowCount(); ++i)
                names << view.AccessibleRowText(i, QAccessible::Name);
        }
        return names;
    }
    // Matching is by prefix, because Line stops at " (" and the rest of the row is not checked.
    static bool Shows(Client& client, const std::string& partner, const QString& start) {
        const QStringList names = Messages(client, partner);
        return std::any_of(names.begin(), names.end(),
                           [&](const QString& name) { return name.startsWith(start); });
    }
    static QString Line(const std::string& from, const char* text) {
        // For example "eva" and "Ahoj" give "eva: Ahoj (".
        return ToQString(from) + QStringLiteral(": ") + QString::fromUtf8(text) + QStringLiteral(" (");
    }

    // Types the text into the chat with `partner` and sends it; the reply
    // shows it there.
    void Say(Client& from, const std::string& partner, const char* text) {
        // Opens the chat, or brings it up, so that Chat can find it.
        from.WindowSlots().ShowChat(partner, true);
        frmChatPattern* chat = Chat(from, partner);
        ASSERT_NE(chat, nullptr);
        chat->Input().setText(QString::fromUtf8(text));
        chat->SendButton().click();
        const QString line = Line(from.Session().GetUserName(), text);
        // The sender's own window shows the line only after the server replies. The box is then
        // empty and enabled again.
        ASSERT_TRUE(WaitFor([&] { return Shows(from, partner, line); }, kEntry)) << tracker.Log();
        EXPECT_TRUE(chat->Input().text().isEmpty());
        EXPECT_TRUE(chat->Input().isEnabled());
    }

    test::TrackerProcess tracker;
    test::TempDir folders[2];
    bool ended[2] = {false, false};
};

TEST_F(ChatIntegrationTest, TwoClientsExchangeMessagesAndTheHistoryOutlivesARestart) {
    // Each client has its own folder, so each enters as a different user.
    std::unique_ptr<Client> eva = Enter(folders[0], ended[0]);
    std::unique_ptr<Client> jan = Enter(folders[1], ended[1]);
    ASSERT_FALSE(HasFatalFailure());
    const std::string evaName = eva->Session().GetUserName();
    const std::string janName = jan->Session().GetUserName();

    ASSERT_NO_FATAL_FAILURE(Say(*eva, janName, "Ahoj Jane, dáš partii?"));
    // Makes the receiver's lobby poll now, instead of waiting for its next refresh.
    jan->Lobby().RefreshSoon();
    ASSERT_TRUE(
        WaitFor([&] { return Shows(*jan, evaName, Line(evaName, "Ahoj Jane, dáš partii?")); }, kEntry))
        << tracker.Log();
    EXPECT_EQ(Chat(*jan, evaName)->windowTitle(), QStringLiteral("Soukromý chat - ") + ToQString(evaName));

    ASSERT_NO_FATAL_FAILURE(Say(*jan, evaName, "Jasně, za chvíli"));
    eva->Lobby().RefreshSoon();
    ASSERT_TRUE(WaitFor([&] { return Shows(*eva, janName, Line(janName, "Jasně, za chvíli")); }, kEntry));
    // One message from each side, so exactly two rows.
    EXPECT_EQ(Messages(*eva, janName).size(), 2);
    // Item(1) is the first message, Eva's own, and Item(2) is Jan's reply.
    EXPECT_EQ(Chat(*eva, janName)->View().Item(1).TextColor, QColor(0, 0, 255)) << "her own in blue";
    EXPECT_EQ(Chat(*eva, janName)->View().Item(2).TextColor, QColor(Qt::black));

    // Eva leaves and comes back: the conversation is there when the window opens.
    const QStringList before = Messages(*eva, janName);
    // Closing the main window ends the client, which the callback reports through ended[0].
    eva->Window().close();
    ASSERT_TRUE(WaitFor([&] { return ended[0]; }, kEntry));
    // The old client is destroyed before a new one uses the same folder.
    eva.reset();
    eva = Enter(folders[0], ended[0]);
    // The same name shows that the identity kept in the folder was reused.
    ASSERT_EQ(eva->Session().GetUserName(), evaName);
    eva->WindowSlots().ShowChat(janName, true);
    // The whole history must match in both order and text.
    EXPECT_EQ(Messages(*eva, janName), before);
}

TEST_F(ChatIntegrationTest, ATwentyFirstPartnersMessageWaitsOnTheServerForAFreeSlot) {
    std::unique_ptr<Client> client = Enter(folders[0], ended[0]);
    ASSERT_FALSE(HasFatalFailure());
    WindowSlotsWidgets& windows = client->WindowSlots();
    // Made-up partner names fill slots 1 to 20 in order, leaving no free slot.
    for (int n = 1; n <= 20; ++n) ASSERT_EQ(windows.ShowChat("hrac" + std::to_string(n), true), n);

    // A bare protocol client, acting as a second user, that sends requests without any window.
    test::TrackerClient sender(tracker);
    sender.Enter();
    ASSERT_FALSE(sender.Name().empty());
    // The message is posted for slot 1 of the sender. Its body is converted to Windows-1250
    // because that is the encoding the protocol carries.
    const std::string reply = sender.Send(SlotTaskName(cmd::kPostMessage, 1),
                                          MakeTag(key::kRecipient, client->Session().GetUserName()) +
                                              MakeTag(key::kMessageBody, Utf8ToCp1250("Haló?")));
    // "OK" means the server accepted the message, which now waits there for the recipient.
    ASSERT_EQ(GetTag(reply, key::kCommand), "OK") << reply;

    client->Lobby().RefreshSoon();
    const QLabel* error = frmHProbe(client->Window()).Widgets().lblError;
    ASSERT_TRUE(WaitFor(
        [&] {
            return error->text().contains(
                QStringLiteral("Maximální počet současně otevřených soukromých chatů je 20"));
        },
        kEntry));
    // While every slot is taken, no window opens for the sender.
    EXPECT_EQ(Chat(*client, sender.Name()), nullptr);

    // Closing the chat in slot 7 frees that slot for the waiting message.
    windows.ChatForm(7)->close();
    client->Lobby().RefreshSoon();
    // This needs the longer limit because the server offers the message again only after a delay.
    ASSERT_TRUE(
        WaitFor([&] { return Shows(*client, sender.Name(), Line(sender.Name(), "Haló?")); }, kReoffer))
        << tracker.Log();
    EXPECT_EQ(windows.Slots().GetChatFormByUser(sender.Name()), 7) << "the freed slot";
}

}  // namespace
}  // namespace dorva
