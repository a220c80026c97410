// The SQLite store must answer every scenario exactly as the memory store,
// the model the game service is written and tested against.

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/tracker/sqlite/store_scenarios.h"
#include "tracker/sqlite/sqlite_store.h"
#include "tracker/store/memory_store.h"

namespace dorva::tracker::test {

namespace {

class StoreContract : public ::testing::TestWithParam<StoreScenario> {};

TEST_P(StoreContract, SqliteStoreAnswersAsTheMemoryStore) {
    MemoryStore memory;
    std::string expected;
    {
        SCOPED_TRACE("memory store");
        expected = RunScenario(GetParam(), memory);
    }
    dorva::test::TempDir dir;
    SqliteStore sqlite(dir.File("tracker.db"));
    SCOPED_TRACE("SQLite store");
    EXPECT_EQ(RunScenario(GetParam(), sqlite), expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, StoreContract, ::testing::ValuesIn(StoreScenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace dorva::tracker::test
