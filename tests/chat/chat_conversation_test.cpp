/*
 * Tests ChatConversation against a fake host rooted at a temporary user folder and a view that
 * records every message it shows and whether input is enabled. The tests cover the history file
 * kept for each partner: what is written for each message, how it is replayed when a conversation
 * opens, and the placeholders used for a missing date or name. They also cover two partners whose
 * names differ only in case, how a sent message is queued, and which key codes TypedCharacter
 * turns into characters.
 */
#include "chat/chat_conversation.h"

#include <gtest/gtest.h>

#include "chat/history_file.h"
#include "foundations/files.h"
#include "foundations/helpers.h"
#include "foundations/windows1250.h"
#include "tests/chat/fake_chat_host.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

// One ShowMessage call. The defaulted == lets whole vectors of them be compared in a single
// EXPECT_EQ.
struct Shown {
    std::string from, text;
    std::optional<Colour> colour;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// inputEnabled starts true, so finding it false shows that Send switched the input off.
class RecordingView final : public ChatWindowView {
public:
    void ShowMessage(const std::string& from, const std::string& text,
                     std::optional<Colour> colour) override {
        shown.push_back({from, text, colour});
    }
    void SetInputEnabled(bool enabled) override { inputEnabled = enabled; }
    std::vector<Shown> shown;
    bool inputEnabled = true;
};

class ChatConversationTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // The tests expect messages sent by "jan" to be treated as the user's own.
    test::FakeChatHost host{dir.Path() + "/data/jan"};
    RecordingView view;
};

TEST_F(ChatConversationTest, HistoryOfThePartnerShowsAtOpenTheUsersOwnInBlue) {
    ChatConversation first(1, host, view);
    first.SetChatUser("Zeda.Dizar");
    EXPECT_TRUE(view.shown.empty());
    // The tests expect false from every successful AddToHistory. Opening a conversation with no
    // history shows nothing at all.
    ASSERT_FALSE(first.AddToHistory("Zeda.Dizar", "ahoj", "12:00"));
    ASSERT_FALSE(first.AddToHistory("jan", "nazdar", "12:01"));
    // The file name is the partner's name lower-cased, with the dot written as %2e.
    EXPECT_TRUE(FileExists(dir.Path() + "/data/jan/historie/zpravy/zeda%2edizar.ddb"));

    RecordingView again;
    ChatConversation second(4, host, again);
    second.SetChatUser("Zeda.Dizar");
    EXPECT_EQ(second.ChatUser(), "Zeda.Dizar");
    // A second conversation, in another slot, replays the history with each time appended in
    // parentheses. The user's own lines get kOwnMessageColour and the partner's get no colour.
    EXPECT_EQ(again.shown, (std::vector<Shown>{{"Zeda.Dizar", "ahoj (12:00)", std::nullopt},
                                               {"jan", "nazdar (12:01)", kOwnMessageColour}}));
}

TEST_F(ChatConversationTest, RecipientOfEachRecord) {
    ChatConversation chat(1, host, view);
    chat.SetChatUser("eva");
    ASSERT_FALSE(chat.AddToHistory("jan", "a", "1"));
    ASSERT_FALSE(chat.AddToHistory("eva", "b", "2"));
    ASSERT_FALSE(chat.AddToHistory("petr", "c", "3"));
    const std::string value = HistoryFile(chat.HistoryPath()).Value();
    // The partner's records go to the user and the user's go to the partner; a record from anyone
    // else is stored with an empty recipient.
    EXPECT_EQ(value, HistoryFile::Record("jan", "eva", "a", "1") +
                         HistoryFile::Record("eva", "jan", "b", "2") +
                         HistoryFile::Record("petr", "", "c", "3"));
}

TEST_F(ChatConversationTest, ARecordWithoutDateShowsTheStandIn) {
    MakeFolder(HistoryFolder(host.UserDataFolder()));
    const std::string path = HistoryFilePath(host.UserDataFolder(), "eva");
    // A record written by hand with no date element.
    test::TempDir::Write(path, "<MSG<>?><OD>eva</OD><TEXT>ahoj</TEXT></MSG<>?>");
    ChatConversation chat(1, host, view);
    chat.SetChatUser("eva");
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0].text, Utf8ToCp1250("ahoj ([neznámo kdy])"));
}

TEST_F(ChatConversationTest, NoNameIsTheUnknownPartner) {
    ChatConversation chat(1, host, view);
    chat.SetChatUser("");
    EXPECT_EQ(chat.ChatUser(), Utf8ToCp1250("[Neznámý]"));
}

// "Eva" and "eva" map to one file, and all six records from the two interleaved writers remain in
// it.
TEST_F(ChatConversationTest, PartnersEvaAndevaShareOneFileWithoutUndoingEachOther) {
    RecordingView other;
    ChatConversation upper(1, host, view), lower(2, host, other);
    upper.SetChatUser("Eva");
    lower.SetChatUser("eva");
    for (int n = 0; n < 3; ++n) {
        ASSERT_FALSE(upper.AddToHistory("Eva", "E" + std::to_string(n), "d"));
        ASSERT_FALSE(lower.AddToHistory("eva", "e" + std::to_string(n), "d"));
    }
    EXPECT_EQ(HistoryFile(upper.HistoryPath()).Load(20).size(), 6u);
}

TEST_F(ChatConversationTest, SendQueuesPostFromTheSlotWithTheTrimmedText) {
    ChatConversation chat(12, host, view);
    chat.SetChatUser("Zeda.Dizar");
    chat.Send("  ahoj  světe ");
    EXPECT_FALSE(view.inputEnabled);
    chat.Send("   ");
    ASSERT_EQ(host.queued.size(), 2u);
    // Slot 12 gives POSTMSG12, used both as the command and as the queue key. Spaces are trimmed
    // only at the ends; the double space inside is kept.
    EXPECT_EQ(host.queued[0].first, "<CO>POSTMSG12</CO><USR>Zeda.Dizar</USR><MSG>ahoj  světe</MSG>");
    EXPECT_EQ(host.queued[0].second, "POSTMSG12");
    EXPECT_EQ(host.queued[1].first, "<CO>POSTMSG12</CO><USR>Zeda.Dizar</USR><MSG></MSG>")
        << "empty is sent too";
}

// The toolkit's key codes: a character key is its upper-case character.
constexpr int kLeft = 0x01000012, kReturn = 0x01000004, kF1 = 0x01000030;

TEST(TypedCharacter, CharacterKeysTypeLowerCaseUnlessShiftAlone) {
    struct Case {
        int key;
        bool shiftAlone;
        std::optional<char> typed;
    };
    // With Shift alone an upper-case letter stays upper-case; otherwise it becomes lower-case.
    // Digits, space and punctuation come through as they are, while special keys and the codes 31
    // and 129 type nothing.
    const Case cases[] = {
        {'A', true, 'A'},  {'A', false, 'a'}, {'Z', false, 'z'},  {'5', false, '5'},
        {' ', false, ' '}, {'!', true, '!'},  {kLeft, false, {}}, {kReturn, false, {}},
        {kF1, false, {}},  {31, false, {}},   {129, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatConversation::TypedCharacter(c.key, c.shiftAlone), c.typed) << c.key;
}

}  // namespace
}  // namespace dorva
