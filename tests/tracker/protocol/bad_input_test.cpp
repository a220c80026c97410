// Requests that cannot be served get one fixed answer and change nothing.

#include "tests/tracker/protocol/service_fixture.h"

#include <chrono>

namespace dorva::tracker::test {
namespace {

using BadInputTest = ServiceTest;

TEST_F(BadInputTest, BadRequestsAreRefusedAndChangeNothing) {
    Client eva = Registered("Eva");
    const std::string sign = MakeTag("CHCK", "   ") + MakeTag("CST", eva.token) + MakeTag("UNM", eva.name);
    // The cases cover no elements, an empty or unknown command, and a slot on a command that takes
    // none or a three-digit slot. They also cover a missing, 21-character or control-character
    // game name, and a refresh with no game id or with move 12345. The rest are a message with no
    // text, leaving a game that does not exist and a 65-character token or name.
    const std::string cases[] = {
        "",
        "garbage without elements",
        "<CO></CO>" + sign,
        "<CO>KILL</CO>" + sign,
        "<CO>REFRESHX</CO>" + sign,
        "<CO>GETOL7</CO>" + sign,  // only window commands carry a slot
        "<CO>RFSHGAME123</CO><GAMEID>1</GAMEID>" + sign,
        "<CO>CGAME</CO>" + sign,  // missing name
        "<CO>CGAME</CO><NAZEV>" + std::string(21, 'a') + "</NAZEV>" + sign,
        "<CO>CGAME</CO><NAZEV>a\x01"
        "b</NAZEV>" +
            sign,
        "<CO>CGAME</CO><NAZEV>a\nb</NAZEV>" + sign,
        "<CO>RFSHGAME1</CO>" + sign,
        "<CO>RFSHGAME1</CO><GAMEID>1</GAMEID><HRAJ>12345</HRAJ>" + sign,
        "<CO>POSTMSG1</CO><USR>Eva</USR>" + sign,
        "<CO>LEFTGAME1</CO><GAMEID>42</GAMEID>" + sign,
        "<CO>REFRESH</CO><CHCK>   </CHCK><CST>" + std::string(65, 'a') + "</CST><UNM>Eva</UNM>",
        "<CO>PRICHOD</CO><UNM>" + std::string(65, 'a') + "</UNM>",
        "<CO>DELMSG</CO>" + sign,
    };
    // The count is taken after Registered, so only the cases are measured.
    const long long writes = store.WriteCount();
    for (const auto& record : cases) EXPECT_EQ(Ask(record), kBadRequest) << record;
    EXPECT_EQ(store.WriteCount(), writes);
    // No game was created, and Eva's session still answers.
    EXPECT_EQ(Tag(Send(eva, "GETGL"), "GCNT"), "0");
}

TEST_F(BadInputTest, HugeRecordsAreAnsweredQuickly) {
    Client eva = Registered("Eva");
    std::string many = MakeTag("CO", "REFRESH");
    for (int i = 0; i < 100000; ++i) many += "<A" + std::to_string(i) + ">x</A" + std::to_string(i) + ">";
    many += MakeTag("CHCK", "   ") + MakeTag("CST", eva.token) + MakeTag("UNM", eva.name);
    // Builds 200000 opening brackets with no element after the command.
    std::string opens(200000, '<');
    // The clock starts before the first request, so the bound covers all three requests.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Ask(many), kBadRequest);
    EXPECT_EQ(Ask("<CO>REFRESH</CO>" + opens), kBadRequest);
    // IsSlow says the record would not go to the password queue.
    EXPECT_FALSE(service->IsSlow(many));
    // Just under the size limit, a record full of opening brackets and
    // unclosed tags is still served.
    std::string crowded = MakeTag("CO", "REFRESH");
    while (crowded.size() < 15000) crowded += "<CST><UNM><";
    crowded += MakeTag("CHCK", "   ") + MakeTag("CST", eva.token) + MakeTag("UNM", eva.name);
    // Each "<CST><UNM><" adds eleven characters until there are 15000 or more. The real signing
    // elements after them must still be found for "VTD" to come back.
    EXPECT_EQ(Tag(Ask(crowded), "VTD"), "REFRESH");
    // A generous bound: a walk per element would take minutes here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(BadInputTest, EveryByteValueIsHandled) {
    Client eva = Registered("Eva");
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        const std::string reply =
            Send(eva, "POSTMSG1", MakeTag("USR", "Eva") + MakeTag("MSG", "a" + text + "b"));
        // Bytes 0 to 31 and 127 make a bad request. Every other byte is posted, and the echoed
        // message never carries '<' or '>', so bytes 60 and 62 come back replaced.
        if (byte < 32 || byte == 127) {
            EXPECT_EQ(reply, kBadRequest) << byte;
        } else {
            EXPECT_EQ(Tag(reply, "CO"), "OK") << byte;
            EXPECT_EQ(Tag(reply, "ADDED").find_first_of("<>"), std::string::npos) << byte;
        }
    }
}

}  // namespace
}  // namespace dorva::tracker::test
