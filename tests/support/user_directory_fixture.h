#pragma once
// A user directory on virtual time over "users.dat" in a fresh folder, with
// the task queue that its requests go to.

#include <string>

#include "foundations/db_file.h"
#include "foundations/helpers.h"
#include "lobby/user_directory.h"
#include "serverlink/request_context.h"
#include "serverlink/task_queue.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/temp_dir.h"

namespace dorva::test {

struct UserDirectoryFixture {
    ManualScheduler time;
    SecondsClock clock{time.ClockSource()};
    TempDir folder;
    DbStore store{PathJoin(folder.Path(), "dorva.ddb")};
    std::string file = PathJoin(folder.Path(), "users.dat");
    SessionValues session;
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", session, clock};
    UserDirectory directory{store, file, queue, session, time};
};

}  // namespace dorva::test
