// Private messages: posting, delivery, repetition and deletion.

#include "tests/tracker/protocol/service_fixture.h"

namespace dorva::tracker::test {
namespace {

using MessagesTest = ServiceTest;

TEST_F(MessagesTest, MessageIsDeliveredOfferedAgainAndDeleted) {
    Client eva = Registered("Eva");
    Client jan = Registered("Jan");
    // The recipient is found whatever its case, and the command name is echoed as sent. The text's
    // angle brackets come back as other single bytes, so the stored text holds no tag characters.
    const std::string posted = Send(eva, "POSTMSG12", MakeTag("USR", "jan") + MakeTag("MSG", "ahoj <Jane>"));
    EXPECT_EQ(Tag(posted, "VTD"), "POSTMSG12");
    EXPECT_EQ(Tag(posted, "CO"), "OK");
    EXPECT_EQ(Tag(posted, "ADDED"), "ahoj \x8BJane\x9B");
    EXPECT_EQ(Tag(posted, "DTM"), "13.12.2026 9:05:03");
    EXPECT_EQ(Tag(posted, "NEWMSG"), "") << "the sender is not offered its own message";

    // Delivery numbers the messages from MSG-1 onward, each with sender, text, time and the ID
    // that deletion needs.
    const std::string delivered = Send(jan, "REFRESH");
    EXPECT_EQ(Tag(delivered, "NEWMSG"), "A");
    EXPECT_EQ(Tag(delivered, "NMCNT"), "1");
    const std::string message = Tag(delivered, "MSG-1");
    EXPECT_EQ(Tag(message, "OD"), "Eva");
    EXPECT_EQ(Tag(message, "TX"), "ahoj \x8BJane\x9B");
    EXPECT_EQ(Tag(message, "DT"), "13.12.2026 9:05:03");
    const std::string id = Tag(message, "ID");

    // A message that is not deleted is offered again after 15 s, not before, under the same ID.
    clock.Advance(14);
    EXPECT_EQ(Tag(Send(jan, "REFRESH"), "NEWMSG"), "") << "not again within 15 s";
    clock.Advance(1);
    EXPECT_EQ(Tag(Tag(Send(jan, "REFRESH"), "MSG-1"), "ID"), id);

    // Deletion by the sender fails. The recipient's DELMSG reply has no CO, and although 15 s have
    // passed it offers nothing, because the message is gone before new messages are added.
    const std::string foreign = Send(eva, "DELMSG", MakeTag("MSGID", id));
    EXPECT_EQ(Tag(foreign, "CO"), "ERROR") << "only the recipient deletes";
    clock.Advance(15);
    const std::string deleted = Send(jan, "DELMSG", MakeTag("MSGID", id));
    EXPECT_EQ(Tag(deleted, "CO"), "");
    EXPECT_EQ(Tag(deleted, "NEWMSG"), "") << "deleted before the news are added";
    clock.Advance(15);
    EXPECT_EQ(Tag(Send(jan, "REFRESH"), "NEWMSG"), "");
}

TEST_F(MessagesTest, RecipientsMustExistAndTextsAreCut) {
    Client eva = Registered("Eva");
    Client guest = Enter();
    // An unknown recipient is NOUSER. A guest can receive messages, and a 1500-character text is
    // cut to 1000 both in the reply and in delivery, which GETUC also carries.
    EXPECT_EQ(Tag(Send(eva, "POSTMSG1", MakeTag("USR", "nikdo") + MakeTag("MSG", "x")), "TYP"), "NOUSER");
    EXPECT_EQ(Tag(Send(eva, "POSTMSG1", MakeTag("USR", guest.name) + MakeTag("MSG", std::string(1500, 'a'))),
                  "ADDED"),
              std::string(1000, 'a'));
    EXPECT_EQ(Tag(Tag(Send(guest, "GETUC"), "MSG-1"), "TX").size(), 1000u);
}

TEST_F(MessagesTest, AtMostTwentyOldestFirst) {
    Client eva = Registered("Eva");
    Client jan = Registered("Jan");
    for (int i = 1; i <= 25; ++i)
        Send(eva, "POSTMSG1", MakeTag("USR", "Jan") + MakeTag("MSG", std::to_string(i)));
    // At most 20 messages go out per reply, oldest first. After those are deleted, the remaining
    // five start at 21.
    const std::string first = Send(jan, "REFRESH");
    EXPECT_EQ(Tag(first, "NMCNT"), "20");
    EXPECT_EQ(Tag(Tag(first, "MSG-1"), "TX"), "1");
    EXPECT_EQ(Tag(Tag(first, "MSG-20"), "TX"), "20");
    for (int n = 1; n <= 20; ++n) {
        Send(jan, "DELMSG", MakeTag("MSGID", Tag(Tag(first, "MSG-" + std::to_string(n)), "ID")));
    }
    clock.Advance(15);  // the deletions' replies offered the rest already
    const std::string rest = Send(jan, "REFRESH");
    EXPECT_EQ(Tag(rest, "NMCNT"), "5");
    EXPECT_EQ(Tag(Tag(rest, "MSG-1"), "TX"), "21");
}

}  // namespace
}  // namespace dorva::tracker::test
