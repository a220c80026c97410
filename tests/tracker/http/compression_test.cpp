/*
 * Checks both sides of reply compression: AcceptsGzip reads a client's Accept-Encoding header, and
 * GzipCompress output is inflated with the test Gunzip helper to show that it is smaller and loses
 * no bytes.
 */
#include "tracker/http/compression.h"

#include <gtest/gtest.h>

#include "tests/tracker/http/gunzip.h"

namespace dorva::tracker {
namespace {

// The cases show that matching ignores case and spaces, accepts x-gzip and "*", treats q=0 in any
// form as a refusal that also overrides "*", and needs the whole token, so "gzipped" does not
// count.
TEST(AcceptsGzip, ReadsTheClientsAcceptEncoding) {
    struct Case {
        std::string header;
        bool gzip;
    };
    const Case cases[] = {
        {"gzip, deflate", true},  // what the desktop client sends
        {"gzip", true},
        {"GZIP", true},
        {"deflate, x-gzip", true},
        {"br;q=1.0, gzip;q=0.5", true},
        {" gzip ; q=0.001 ", true},
        {"*", true},
        {"", false},
        {"deflate", false},
        {"identity", false},
        {"gzip;q=0", false},
        {"gzip; Q=0.000", false},
        {"*, gzip;q=0", false},
        {"*;q=0", false},
        {"gzipped", false},
        {",,;,", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AcceptsGzip(c.header), c.gzip) << '"' << c.header << '"';
}

TEST(GzipCompress, InflatesBackToTheSameBytesAtEveryLevel) {
    std::string record;
    // The repeated tag text compresses well, and the four trailing bytes include a NUL and high
    // bytes, to show binary data survives.
    for (int i = 0; i < 2000; ++i)
        record += "<U" + std::to_string(i) + "><N>guest_" + std::to_string(i * 7919) + "</N></U>";
    record += std::string("\0\xFF\x80\x9A", 4);
    for (const int level : {1, 6, 9}) {
        const std::string packed = GzipCompress(record, level);
        EXPECT_LT(packed.size(), record.size() / 3) << level;
        EXPECT_EQ(test::Gunzip(packed), record) << level;
    }
    // Even empty input must come back as one complete gzip member.
    EXPECT_EQ(test::Gunzip(GzipCompress("", 1)), "");
}

}  // namespace
}  // namespace dorva::tracker
