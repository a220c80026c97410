#pragma once
// A dispatcher on virtual time with recording fakes of every window, a real
// task queue and a settings file in a temporary folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "foundations/db_file.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "serverlink/dispatcher.h"
#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/queued_requests.h"
#include "tests/support/temp_dir.h"

namespace dorva::test {

class DispatchFixture : public ::testing::Test {
protected:
    void Reply(const std::string& cmd, const std::string& more = "") {
        dispatcher.HandleReply("task", MakeTag("VTD", cmd) + more);
    }
    // A reply element with Czech text: the server sends Windows-1250.
    static std::string Tag(const std::string& key, const std::string& utf8) {
        return MakeTag(key, Utf8ToCp1250(utf8));
    }
    std::vector<std::string> Log(std::string_view prefix = {}) const { return ports.log.Matching(prefix); }

    // A table of replies to one command: the elements after "VTD", and all
    // that the windows are asked in return.
    struct ReplyCase {
        std::string more;
        std::vector<std::string> log;
    };
    void ExpectEachReply(const std::string& cmd, const std::vector<ReplyCase>& cases) {
        for (const auto& c : cases) {
            ports.log.Clear();
            Reply(cmd, c.more);
            EXPECT_EQ(Log(), c.log) << cmd << " " << c.more;
        }
    }
    std::vector<std::string> Queued() const { return QueuedNames(queue); }

    ManualScheduler time;
    SecondsClock clock{time.ClockSource()};
    FakePorts ports;
    FakeSession session{ports.log};
    FakeLobbyTimers lobby{ports.log};
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", session, clock};
    ServerMeasures measures;
    TempDir folder;
    DbStore settings{folder.File("dorva.ddb")};
    Dispatcher dispatcher{queue,         measures, session, lobby,
                          ports.Ports(), settings, time,    QStringLiteral("http://dorva.example/")};
};

}  // namespace dorva::test
