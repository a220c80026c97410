// The updater's decisions on a real folder, with the programs it starts
// recorded instead of run and the deletion loop on virtual time.

#include "updater/updater_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/updater/program_folder.h"

namespace dorva {
namespace {

using test::ProgramFolder;
using test::SigningKey;

// One recorded call of run_.start: the program's path and its arguments.
struct Started {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const Started&) const = default;
};

class UpdaterRunTest : public ::testing::Test {
protected:
    // Everything outside the folder is injected: the clock reads now_, each pause counts itself
    // and adds 0.1 s, and start records the program instead of running it and reports success.
    UpdaterRunTest() {
        run_.folder = folder_.Path();
        run_.arguments = {"/n"};
        run_.publicKeyHex = key_.PublicHex();
        run_.clockSeconds = [this] { return now_; };
        run_.pauseBetweenAttempts = [this] {
            ++pauses_;
            now_ += 0.1;
            // onPause_ lets a test act between attempts, for example by releasing the client at a
            // given pause.
            if (onPause_) onPause_();
        };
        run_.start = [this](const std::string& program, const std::vector<std::string>& arguments) {
            started_.push_back({program, arguments});
            return std::error_code{};
        };
    }

    // "dorva" as something that cannot be deleted while it stays.
    void HoldClient() { std::filesystem::create_directory(folder_.File("dorva")); }

    ProgramFolder folder_;
    SigningKey key_;
    UpdaterRun run_;
    double now_ = 5000;
    int pauses_ = 0;
    std::function<void()> onPause_;
    std::vector<Started> started_;
};

TEST_F(UpdaterRunTest, RetriesTheDeletionWithAPauseUntilTheClientLetsGo) {
    folder_.PutSignedPackage("updated.tmp", "#!/bin/sh\n", key_);
    HoldClient();
    onPause_ = [this] {
        // The folder is removed at the third pause, so the next attempt finds the client gone and
        // the package starts after exactly 3 pauses.
        if (pauses_ == 3) std::filesystem::remove(folder_.File("dorva"));
    };

    EXPECT_EQ(RunUpdater(run_), UpdaterOutcome::kPackageStarted);
    EXPECT_EQ(pauses_, 3);
    EXPECT_EQ(started_, (std::vector<Started>{{folder_.File("updated.tmp"), {}}}));
    // A package that is started stays in place under updated.tmp.
    EXPECT_TRUE(folder_.Exists("updated.tmp"));
}

TEST_F(UpdaterRunTest, GivesUpAfterTheLimitAndKeepsThePackageForTheNextStart) {
    folder_.PutSignedPackage("updated.tmp", "#!/bin/sh\n", key_);
    HoldClient();

    EXPECT_EQ(RunUpdater(run_), UpdaterOutcome::kClientHeld);
    // 180 s of attempts 100 ms apart.
    EXPECT_GE(pauses_, 1799);
    EXPECT_LE(pauses_, 1801);
    // When the client is held, the package is moved to update.tmp and the old client is started
    // instead.
    EXPECT_FALSE(folder_.Exists("updated.tmp"));
    EXPECT_EQ(folder_.Read("update.tmp"), "#!/bin/sh\n");
    EXPECT_EQ(started_, (std::vector<Started>{{folder_.File("dorva"), {}}}));
}

TEST_F(UpdaterRunTest, TheLimitIsMeasuredOnTheClockNotInAttempts) {
    folder_.PutSignedPackage("updated.tmp", "#!/bin/sh\n", key_);
    HoldClient();
    run_.deletionLimitSeconds = 1;
    // At 0.5 s per pause the clock reaches 5000.5, 5001.0 and 5001.5, and the third value is the
    // first past the 1 s limit, so the limit follows the clock and not a count of 0.1 s attempts.
    run_.pauseBetweenAttempts = [this] {
        ++pauses_;
        now_ += 0.5;
    };

    EXPECT_EQ(RunUpdater(run_), UpdaterOutcome::kClientHeld);
    EXPECT_EQ(pauses_, 3);
}

TEST_F(UpdaterRunTest, AClientAlreadyGoneCountsAsDeleted) {
    folder_.PutSignedPackage("updated.tmp", "#!/bin/sh\n", key_);

    // With no "dorva" at all the first deletion attempt succeeds without a pause, and there is
    // nothing to back up.
    EXPECT_EQ(RunUpdater(run_), UpdaterOutcome::kPackageStarted);
    EXPECT_EQ(pauses_, 0);
    EXPECT_FALSE(folder_.Exists("dorva.old"));
}

TEST_F(UpdaterRunTest, APackageThatCannotStartBringsTheOldClientBack) {
    folder_.PutSignedPackage("updated.tmp", "#!/bin/sh\n", key_);
    folder_.Put("dorva", "old client", 0755);
    // Only the package's start fails, with an executable-format error, so the updater must restore
    // the client and start it.
    run_.start = [this](const std::string& program, const std::vector<std::string>& arguments) {
        started_.push_back({program, arguments});
        return program == folder_.File("updated.tmp")
                   ? std::make_error_code(std::errc::executable_format_error)
                   : std::error_code{};
    };

    EXPECT_EQ(RunUpdater(run_), UpdaterOutcome::kPackageFailed);
    EXPECT_EQ(folder_.Read("dorva"), "old client");
    EXPECT_FALSE(folder_.Exists("dorva.old"));
    // Both starts are recorded in order: first the package, then the restored client.
    EXPECT_EQ(started_,
              (std::vector<Started>{{folder_.File("updated.tmp"), {}}, {folder_.File("dorva"), {}}}));
}

TEST_F(UpdaterRunTest, WithoutAPublicKeyNoPackageRuns) {
    folder_.PutSignedPackage("updated.tmp", "#!/bin/sh\n", key_);
    folder_.Put("dorva", "old client", 0755);
    // With an empty key the package is deleted without running, and only the client starts.
    run_.publicKeyHex.clear();

    EXPECT_EQ(RunUpdater(run_), UpdaterOutcome::kPackageRefused);
    EXPECT_FALSE(folder_.Exists("updated.tmp"));
    EXPECT_EQ(folder_.Read("dorva"), "old client");
    EXPECT_EQ(started_, (std::vector<Started>{{folder_.File("dorva"), {}}}));
}

}  // namespace
}  // namespace dorva
