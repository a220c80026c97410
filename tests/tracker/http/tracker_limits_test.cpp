// The `tracker` program's limits from its command line, and its gzip, as a
// client on loopback meets them.

#include <gtest/gtest.h>

#include "foundations/files.h"
#include "foundations/tag_record.h"
#include "tests/support/tracker_process.h"
#include "tests/tracker/http/gunzip.h"
#include "tests/tracker/http/test_connection.h"

namespace dorva::test {
namespace {
using tracker::test::Connection;

std::string RecordTarget(const std::string& record) {
    return "/tracker.php?REQUEST=" + PercentEncode(record);
}

TEST(TrackerLimits, ConnectionsPerAddressAreCappedByTheOption) {
    TrackerProcess tracker({"--max-connections-per-address", "3"});
    tracker.Start();
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<Connection>(tracker.Port()));
        ASSERT_EQ(held.back()->Get("/health"), 200) << i;
    }
    EXPECT_TRUE(tracker::test::DroppedAtOnce(tracker.Port()));
    EXPECT_TRUE(tracker::test::DroppedAtOnce(tracker.Port()));
    Connection neighbour(tracker.Port(), "127.0.0.2");
    EXPECT_EQ(neighbour.Get("/health"), 200);
    EXPECT_EQ(held.front()->Get("/health"), 200);  // those within the cap go on
    EXPECT_EQ(tracker.Stop(), 0);

    const std::string log = tracker.Log();
    const std::string line = "refused address connection cap from 127.0.0.1";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}

// The players list as a client that takes gzip gets it, inflated as its
// network library does, is the list a client without gzip gets.
TEST(TrackerLimits, PlayersListTravelsGzippedAndInflatesToTheSameRecord) {
    TrackerProcess tracker({"--guest-rate", "0"});  // forty guests from one address
    tracker.Start();
    std::string token, name;
    for (int i = 0; i < 40; ++i) {
        const std::string entry =
            tracker.Get(RecordTarget("<CO>PRICHOD</CO><V1>2</V1><V2>4</V2><V3>3</V3><CHCK>   </CHCK>")).body;
        token = GetTag(entry, "CSTR");
        name = GetTag(entry, "UNM");
    }
    const std::string players = RecordTarget("<CO>GETOL</CO><CST>" + token + "</CST><UNM>" + name + "</UNM>");
    Connection connection(tracker.Port());
    const auto plain = connection.Fetch(players);
    const auto gzipped = connection.Fetch(players, "gzip, deflate");
    ASSERT_EQ(plain.result_int(), 200u);
    ASSERT_EQ(gzipped.result_int(), 200u);
    ASSERT_NE(plain.body().find("<U40>"), std::string::npos) << plain.body();
    EXPECT_EQ(gzipped["Content-Encoding"], "gzip");
    EXPECT_LT(gzipped.body().size(), plain.body().size() / 3);
    EXPECT_EQ(tracker::test::Gunzip(gzipped.body()), plain.body());
}

}  // namespace
}  // namespace dorva::test
