// The client's own HTTP transfer (Qt's, as the lobby polls through it)
// against the real tracker: a players list large enough to be gzipped on the
// wire reaches the client inflated, byte for byte the record the tracker
// sends a client that does not take gzip.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "foundations/files.h"
#include "foundations/tag_record.h"
#include "platform/qt_http_transfer.h"
#include "tests/support/qt_wait.h"
#include "tests/support/tracker_process.h"

namespace dorva {
namespace {

std::string RecordTarget(const std::string& record) {
    return "/tracker.php?REQUEST=" + PercentEncode(record);
}

TEST(GzipToTheClient, PlayersListArrivesInflatedThroughTheClientsTransfer) {
    test::TrackerProcess tracker({"--guest-rate", "0"});  // forty guests from one address
    tracker.Start();
    std::string token, name;
    for (int i = 0; i < 40; ++i) {
        const std::string entry =
            tracker.Get(RecordTarget("<CO>PRICHOD</CO><V1>2</V1><V2>4</V2><V3>3</V3><CHCK>   </CHCK>")).body;
        token = GetTag(entry, "CSTR");
        name = GetTag(entry, "UNM");
    }
    const std::string players = RecordTarget("<CO>GETOL</CO><CST>" + token + "</CST><UNM>" + name + "</UNM>");
    const std::string plain = tracker.Get(players).body;
    ASSERT_GT(plain.size(), 2048u);

    QtHttpTransfer transfer;
    ASSERT_TRUE(transfer.Start(tracker.BaseUrl() + players));
    ASSERT_TRUE(test::WaitFor([&] { return !transfer.StillExecuting(); }, 10000));
    ASSERT_EQ(transfer.State(), kTransferResponse);
    EXPECT_NE(transfer.Headers().find("Content-Encoding: gzip"), std::string::npos) << transfer.Headers();
    std::string body;
    for (;;) {
        const auto piece = transfer.GetChunk(65536);
        ASSERT_TRUE(piece.has_value());
        if (piece->empty()) break;
        body += *piece;
    }
    EXPECT_EQ(body, plain);
}

}  // namespace
}  // namespace dorva

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
