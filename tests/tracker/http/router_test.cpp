#include "tracker/http/router.h"

#include <gtest/gtest.h>

#include "foundations/windows1250.h"
#include "tests/tracker/http/fake_handler.h"

namespace dorva::tracker {
namespace {

class RouterTest : public ::testing::Test {
protected:
    HttpReply Get(const std::string& target, const SiteContent& site = {}) {
        const Router router(handler_, site);
        auto routed = router.Route("GET", target, {"192.0.2.7"});
        EXPECT_FALSE(routed.slowWork) << target;
        return routed.reply;
    }

    test::EchoHandler handler_;
};

TEST_F(RouterTest, RecordsReachTheHandlerDecodedByteForByte) {
    struct Case {
        std::string query;
        std::string record;
    };
    const Case cases[] = {
        {"REQUEST=%3CCO%3EREFRESH%3C%2FCO%3E", "<CO>REFRESH</CO>"},
        {"REQUEST=%3Cco%3Ea+b%3C%2Fco%3E", "<co>a+b</co>"},  // "+" is a plus, not a space
        {"x=1&REQUEST=%3CCO%3EGETOL%3C%2FCO%3E&y=2", "<CO>GETOL</CO>"},
        {"REQUEST=%00%FF%E8%0D%0A", std::string("\0\xFF\xE8\r\n", 5)},
        {"REQUEST=", ""},
    };
    for (const auto& c : cases) {
        const HttpReply reply = Get("/tracker.php?" + c.query);
        EXPECT_EQ(reply.status, 200u);
        EXPECT_EQ(reply.contentType, "text/plain; charset=windows-1250");
        ASSERT_FALSE(handler_.Records().empty());
        EXPECT_EQ(handler_.Records().back(), c.record) << c.query;
    }
    EXPECT_EQ(handler_.Peers().back(), "192.0.2.7");
}

TEST_F(RouterTest, MissingOrUndecodableRequestIsABadRequestRecord) {
    for (const std::string target :
         {"/tracker.php", "/tracker.php?", "/tracker.php?request=%3CCO%3E", "/tracker.php?REQUEST=%G1",
          "/tracker.php?REQUEST=%3CCO%3", "/tracker.php?REQUEST=%"}) {
        const HttpReply reply = Get(target);
        EXPECT_EQ(reply.status, 200u) << target;
        EXPECT_EQ(reply.body, "<CO>ERROR</CO><TYP>BADREQUEST</TYP>") << target;
    }
    EXPECT_TRUE(handler_.Records().empty());
}

TEST_F(RouterTest, SlowRecordsAreHandedBackAsWork) {
    const Router router(handler_, {});
    auto routed = router.Route("GET", "/tracker.php?REQUEST=%3CCO%3ESLOW%3C%2FCO%3E", {"198.51.100.1"});
    ASSERT_TRUE(routed.slowWork);
    EXPECT_TRUE(handler_.Records().empty());
    const HttpReply reply = routed.slowWork();
    EXPECT_EQ(reply.body, "<VTD>SLOW</VTD><SEEN><CO>SLOW</CO></SEEN>");
    EXPECT_EQ(reply.contentType, "text/plain; charset=windows-1250");
    EXPECT_EQ(handler_.Peers(), std::vector<std::string>{"198.51.100.1"});
}

// Admits slow records while it has places, and counts what comes back.
class QueueHandler : public test::EchoHandler {
public:
    std::optional<std::string> Admit(std::string_view, const RequestContext&) override {
        if (places == 0) return "full";
        --places;
        return std::nullopt;
    }
    void ReleasePlace() override { ++places; }
    std::string Handle(std::string_view record, const RequestContext& context) override {
        handledAsAdmitted = context.admitted;
        return EchoHandler::Handle(record, context);
    }
    int places = 1;
    bool handledAsAdmitted = false;
};

TEST_F(RouterTest, ASlowRecordHoldsAPlaceUntilItsReplyIsMadeOrItsWorkIsDropped) {
    QueueHandler handler;
    const Router router(handler, {});
    const std::string slow = "/tracker.php?REQUEST=%3CCO%3ESLOW%3C%2FCO%3E";
    auto held = router.Route("GET", slow, {});
    ASSERT_TRUE(held.slowWork);
    const auto refused = router.Route("GET", slow, {});
    EXPECT_FALSE(refused.slowWork) << "no place left: answered at once";
    EXPECT_EQ(refused.reply.body, "full");
    EXPECT_EQ(refused.reply.contentType, "text/plain; charset=windows-1250");

    auto copy = held.slowWork;  // the server may copy the work; the place is still one
    EXPECT_EQ(held.slowWork().body, "<VTD>SLOW</VTD><SEEN><CO>SLOW</CO></SEEN>");
    EXPECT_EQ(handler.places, 1) << "given back once the reply is made";
    EXPECT_TRUE(handler.handledAsAdmitted) << "the handler is told that Admit took it";
    copy = nullptr;
    held.slowWork = nullptr;
    EXPECT_EQ(handler.places, 1) << "and only once";

    auto dropped = router.Route("GET", slow, {});
    EXPECT_EQ(handler.places, 0);
    dropped.slowWork = nullptr;  // a stopping server drops queued work unrun
    EXPECT_EQ(handler.places, 1);
    EXPECT_EQ(handler.Records().size(), 1u);
}

TEST_F(RouterTest, HttpLevelAnswers) {
    struct Case {
        std::string method;
        std::string target;
        unsigned status;
    };
    const std::string longest = "/tracker.php?REQUEST=" + std::string(Router::kMaxTargetLength - 21, 'a');
    const Case cases[] = {
        {"GET", "/health", 200},
        {"GET", "/health?x=1", 200},
        {"GET", "/", 404},
        {"GET", "/tracker.php/x", 404},
        {"GET", "/Health", 404},
        {"GET", "/update.exe", 404},  // no package configured
        {"GET", "/zelvarsoft.php?A=X", 404},
        {"POST", "/health", 405},
        {"GET", longest, 200},
        {"GET", longest + "a", 414},
    };
    for (const auto& c : cases) {
        const Router router(handler_, {});
        EXPECT_EQ(router.Route(c.method, c.target, {}).reply.status, c.status)
            << c.method << " " << c.target.substr(0, 40);
    }
    EXPECT_EQ(Get("/health").body, "OK");
}

TEST_F(RouterTest, PackageComesWithItsSignature) {
    SiteContent site;
    site.package =
        UpdatePackage{std::make_shared<const std::string>("MZ\0\x01package", 11), std::string(128, 'a')};
    const HttpReply reply = Get("/update.exe", site);
    EXPECT_EQ(reply.status, 200u);
    EXPECT_EQ(reply.Body(), std::string("MZ\0\x01package", 11));
    EXPECT_EQ(reply.Header("X-Package-Signature"), std::string(128, 'a'));
    EXPECT_EQ(reply.contentType, "application/octet-stream");
}

TEST_F(RouterTest, ProgramListAndMakerPages) {
    EXPECT_EQ(Get("/zelvarsoft.php?A=L&PR=DORVALKY_ONLINE&VER=000200040003&0.5").body, "<CNT>0</CNT>");
    EXPECT_NE(Get("/zelvarsoft.php?A=U").body.find("žádné programy"), std::string::npos);

    SiteContent site;
    site.programs = "<CNT>2</CNT><P1><N>" + Utf8ToCp1250("Dorvalky <online>") +
                    "</N><I>DORVALKY_ONLINE</I><V>000200040003</V></P1><P2><N>" +
                    Utf8ToCp1250("Želví \"hra\"") + "</N><I>HRA&amp</I><V>000200050000</V></P2>";
    EXPECT_EQ(Get("/zelvarsoft.php?A=L&PR=X", site).body, *site.programs);
    EXPECT_EQ(Get("/zelvarsoft.php?A=L", site).contentType, "text/plain; charset=windows-1250");

    const HttpReply home = Get("/zelvarsoft.php?A=U", site);
    EXPECT_EQ(home.contentType, "text/html; charset=utf-8");
    EXPECT_NE(home.body.find("Dorvalky &lt;online&gt;"), std::string::npos);
    EXPECT_NE(home.body.find("Želví &quot;hra&quot;"), std::string::npos);
    EXPECT_NE(home.body.find("href=\"/zelvarsoft.php?A=P&amp;P=HRA%26amp&amp;V=000200050000\""),
              std::string::npos);
    EXPECT_EQ(home.body.find("<online>"), std::string::npos);

    const std::string program = Get("/zelvarsoft.php?A=P&P=hra%26amp&V=000200050000", site).body;
    EXPECT_NE(program.find("<h1>Želví &quot;hra&quot;</h1>"), std::string::npos);
    EXPECT_NE(program.find("2.5.0"), std::string::npos);

    const std::string unknown = Get("/zelvarsoft.php?A=P&P=%3Cscript%3E&V=1", site).body;
    EXPECT_NE(unknown.find("&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(unknown.find("<script>"), std::string::npos);
}

}  // namespace
}  // namespace dorva::tracker
