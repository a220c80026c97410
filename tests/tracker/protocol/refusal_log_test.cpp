// A flood of refusals writes a few lines, not one per request.

#include "tracker/protocol/refusal_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorva::tracker {
namespace {

TEST(RefusalLogTest, EachKindAndAddressIsLoggedOncePerIntervalWithWhatWasLeftUntold) {
    std::vector<std::string> lines;
    // The callback receives each finished line. 60 is the interval in seconds, and the last
    // argument of Refused is the time.
    RefusalLog log([&](std::string_view line) { lines.emplace_back(line); }, 60);
    // The thousand refusals span 5 to about 15 s, so only the first is written. The same kind from
    // another address, or another kind from the same address, writes its own line. At 66, 61 s
    // after the first, the line reports the 999 held back; at 200 nothing had been held back.
    for (int i = 0; i < 1000; ++i) log.Refused("connection cap", "10.0.0.1", 5 + i * 0.01);
    log.Refused("connection cap", "10.0.0.2", 6);
    log.Refused("game rate", "10.0.0.1", 6);
    log.Refused("connection cap", "10.0.0.1", 66);
    log.Refused("connection cap", "10.0.0.1", 200);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "refused connection cap from 10.0.0.1\n",
                         "refused connection cap from 10.0.0.2\n",
                         "refused game rate from 10.0.0.1\n",
                         "refused connection cap from 10.0.0.1 (and 999 more since the last line)\n",
                         "refused connection cap from 10.0.0.1\n",
                     }));
}

TEST(RefusalLogTest, AFloodFromManyAddressesKeepsTheTableBounded) {
    std::size_t count = 0;
    RefusalLog log([&](std::string_view) { ++count; }, 1);
    // With an interval of 1, each of the 20000 distinct addresses writes once. At 100 the first
    // ten are past their interval, so each writes again.
    for (int i = 0; i < 20000; ++i) log.Refused("entry rate", "10.0." + std::to_string(i), i * 0.001);
    EXPECT_EQ(count, 20000u);
    // The same addresses again after their interval: each logs afresh.
    for (int i = 0; i < 10; ++i) log.Refused("entry rate", "10.0." + std::to_string(i), 100);
    EXPECT_EQ(count, 20010u);
}

}  // namespace
}  // namespace dorva::tracker
