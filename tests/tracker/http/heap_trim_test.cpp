/*
 * Runs HeapTrimmer through sequences of heap readings. It is fed through a reading callback and
 * counts trims through a second callback, so each tick checks that Tick's result and the real
 * number of trim calls agree. The cases fit a trim once a reading falls 20 or more below the
 * highest reading since the last trim.
 */
#include "tracker/main/heap_trim.h"

#include <gtest/gtest.h>

#include <vector>

namespace dorva::tracker {
namespace {

// Readings of the bytes in use, tick by tick, and the ticks that trim.
TEST(HeapTrimmer, TrimsOnceAfterAFallFromThePeak) {
    struct Case {
        const char* name;
        std::vector<std::size_t> readings;
        std::vector<bool> trims;
    };
    const Case cases[] = {
        {"steady", {50, 50, 50}, {false, false, false}},
        {"growing", {10, 40, 90}, {false, false, false}},
        {"small ups and downs", {50, 45, 52, 43}, {false, false, false, false}},
        {"a crowd leaves", {20, 90, 60, 60, 60}, {false, false, true, false, false}},
        {"leaving slowly", {90, 85, 79, 70}, {false, false, false, true}},
        {"a second crowd", {90, 60, 95, 64}, {false, true, false, true}},
    };
    for (const auto& c : cases) {
        std::size_t reading = 0;
        int trimmed = 0;
        HeapTrimmer trimmer(
            20, [&] { return reading; }, [&] { ++trimmed; });
        for (std::size_t i = 0; i < c.readings.size(); ++i) {
            reading = c.readings[i];
            const int before = trimmed;
            EXPECT_EQ(trimmer.Tick(), c.trims[i]) << c.name << " tick " << i;
            EXPECT_EQ(trimmed - before, c.trims[i] ? 1 : 0) << c.name << " tick " << i;
        }
    }
}

}  // namespace
}  // namespace dorva::tracker
