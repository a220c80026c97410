/*
 * Checks that SlotTaskName and SlotOfTask round-trip a command's slot number, that a bare command
 * name reads as slot 0, and that a shortened, lower-case or suffixed name gives no slot.
 */
#include "foundations/protocol.h"

#include <gtest/gtest.h>

namespace dorva {
namespace {

TEST(SlotTask, NamesAndSlotsRoundTripAndOtherNamesAreRefused) {
    EXPECT_EQ(SlotTaskName(cmd::kPostMessage, 12), "POSTMSG12");
    EXPECT_EQ(SlotOfTask(SlotTaskName(cmd::kRefreshGame, 3), cmd::kRefreshGame), 3);
    EXPECT_EQ(SlotOfTask("RFSHGAME", cmd::kRefreshGame), 0);
    const char* notThatCommand[] = {"RFSHGAM", "REFRESH", "RFSHGAME123", "RFSHGAME1a", "RFSHGAME-1",
                                    "rfshgame2", "POSTMSG 1"};
    for (const char* name : notThatCommand) {
        EXPECT_EQ(SlotOfTask(name, name[0] == 'P' ? cmd::kPostMessage : cmd::kRefreshGame), std::nullopt)
            << name;
    }
}

}  // namespace
}  // namespace dorva
