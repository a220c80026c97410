/*
 * Checks TakeStartMinimised: it returns true only for the exact value minimised, and it removes
 * the start-state variable whatever its value, so a second call returns false.
 */
#include "platform/start_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dorva {
namespace {

TEST(StartWindowTest, TheStartStateIsTakenOnceAndOnlyMinimisedCounts) {
    ::setenv(kStartStateVariable, "minimised", 1);
    EXPECT_TRUE(TakeStartMinimised());
    EXPECT_EQ(std::getenv(kStartStateVariable), nullptr);
    EXPECT_FALSE(TakeStartMinimised());

    for (const char* other : {"", "normal", "Minimised", "minimised "}) {
        ::setenv(kStartStateVariable, other, 1);
        EXPECT_FALSE(TakeStartMinimised()) << '"' << other << '"';
        EXPECT_EQ(std::getenv(kStartStateVariable), nullptr);
    }
}

}  // namespace
}  // namespace dorva
