/*
 * Checks how request log lines are built and buffered. RequestLogLine formats a time, method, path
 * without query, status and duration, escaping control and non-ASCII bytes and capping the length.
 * BufferedLog collects lines from its Sink and writes them through a callback on Flush, when a
 * line is too big to hold, or when the log is destroyed.
 */
#include "tracker/http/request_log.h"

#include <gtest/gtest.h>

namespace dorva::tracker {
namespace {

const auto kNoon = std::chrono::system_clock::from_time_t(1765627503);  // 2025-12-13T12:05:03Z

TEST(RequestLogLine, NamesPathStatusAndTimeButNeverTheQuery) {
    // 1234 µs is shown as 1.23ms, and everything from '?' on is dropped, so request contents never
    // reach the log.
    EXPECT_EQ(RequestLogLine(kNoon, "GET", "/tracker.php?REQUEST=%3CUPW%3Esecret", 200,
                             std::chrono::microseconds(1234)),
              "2025-12-13T12:05:03Z GET /tracker.php 200 1.23ms\n");
}

TEST(RequestLogLine, ForeignBytesCannotForgeOrStretchALine) {
    const std::string line =
        RequestLogLine(kNoon, "G\nET", "/a b\r\n2025 GET /x 200\xE8" + std::string(500, 'x'), 404, {});
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // CR, LF, space and the high byte become %0D, %0A, %20 and %E8, so a forged second line stays
    // inside the one real line.
    EXPECT_NE(line.find("G%0AET /a%20b%0D%0A2025%20GET%20/x%20200%E8xx"), std::string::npos);
    // The 500 x's are cut, keeping the line under 300 bytes.
    EXPECT_LT(line.size(), 300u);
}

}  // namespace
}  // namespace dorva::tracker

namespace dorva::tracker {
namespace {

TEST(BufferedLog, HoldsLinesUntilFlushedOrFullAndKeepsTheirOrder) {
    std::vector<std::string> written;
    {
        // 20 is the held size in these cases: "one\ntwo\n" is 8 bytes and stays held, while the
        // next 21-byte line goes out at once.
        BufferedLog log([&](std::string_view piece) { written.emplace_back(piece); }, 20);
        const LogSink sink = log.Sink();
        sink("one\n");
        sink("two\n");
        EXPECT_TRUE(written.empty());
        log.Flush();
        EXPECT_EQ(written, std::vector<std::string>{"one\ntwo\n"});
        log.Flush();  // nothing new: nothing written
        EXPECT_EQ(written.size(), 1u);

        // The line is written on its own, as one piece, because the earlier Flush left nothing
        // held.
        sink("a line of twenty-two\n");  // past the size: written at once
        EXPECT_EQ(written.back(), "a line of twenty-two\n");
        sink("last\n");
        EXPECT_EQ(written.size(), 2u);
    }
    // Leaving the block destroys the log, which writes the held "last\n".
    EXPECT_EQ(written.back(), "last\n");  // written when the log ends
}

}  // namespace
}  // namespace dorva::tracker

namespace dorva::tracker {
namespace {

TEST(RequestLogLine, DurationInHundredthsOfAMillisecond) {
    struct Case {
        long long microseconds;
        std::string shown;
    };
    // Rounded to the nearest hundredth of a millisecond with halves going up: 4 µs gives 0.00, 5
    // µs gives 0.01, 1235 µs gives 1.24, and 63456.789 ms gives 63456.79.
    const Case cases[] = {{0, "0.00ms"},
                          {4, "0.00ms"},
                          {5, "0.01ms"},
                          {1234, "1.23ms"},
                          {1235, "1.24ms"},
                          {10'000, "10.00ms"},
                          {63'456'789, "63456.79ms"}};
    for (const auto& c : cases) {
        const std::string line =
            RequestLogLine(kNoon, "GET", "/", 200, std::chrono::microseconds(c.microseconds));
        EXPECT_EQ(line, "2025-12-13T12:05:03Z GET / 200 " + c.shown + "\n") << c.microseconds;
    }
    // The time stamp follows the clock even when one thread logs across seconds.
    EXPECT_EQ(RequestLogLine(kNoon + std::chrono::seconds(61), "GET", "/", 200, {}).substr(0, 20),
              "2025-12-13T12:06:04Z");
}

}  // namespace
}  // namespace dorva::tracker
