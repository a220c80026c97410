#pragma once
// The real `tracker` program as a child process for integration tests: a
// fresh database folder, a free port on 127.0.0.1, its log captured, start,
// stop, kill and start again on the same database; and a small synchronous
// HTTP GET to talk to it. Failures throw std::runtime_error, so any test
// framework (or none) can use it.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace dorva::test {

struct HttpResult {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, without regard to case; "" when none.
    std::string Header(std::string_view name) const;
};

// GET `target` from host:port over a fresh connection. Throws when the
// connection fails, closes without a reply, or the deadline passes.
HttpResult HttpGet(const std::string& host, unsigned short port, const std::string& target,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The path of the `tracker` program of this build.
std::string TrackerProgramPath();

class TrackerProcess {
public:
    // `arguments` follow "--listen 127.0.0.1:0 --db FOLDER/tracker.db --bots 0".
    explicit TrackerProcess(std::vector<std::string> arguments = {},
                            std::string program = TrackerProgramPath());
    ~TrackerProcess();  // kills the server if it still runs
    TrackerProcess(const TrackerProcess&) = delete;
    TrackerProcess& operator=(const TrackerProcess&) = delete;

    // Starts the server and waits up to 10 s for its "listening on" line.
    void Start();
    // SIGTERM, then waits up to 15 s; returns the exit code, or 128 + the
    // signal that ended it. Killed with SIGKILL and -1 when it hangs.
    int Stop();
    // SIGKILL, as a crash would end it; returns like Stop.
    int Kill();
    bool Running() const { return pid_ > 0; }

    unsigned short Port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;
    const std::string& Folder() const { return folder_.Path(); }
    std::string DatabasePath() const { return folder_.File("tracker.db"); }
    std::vector<std::string>& Arguments() { return arguments_; }
    // Everything the server wrote to standard error, over all its runs.
    std::string Log() const;

    HttpResult Get(const std::string& target) const { return HttpGet("127.0.0.1", port_, target); }

private:
    int WaitForExit(std::chrono::milliseconds timeout);

    TempDir folder_;
    std::vector<std::string> arguments_;
    std::string program_;
    pid_t pid_ = -1;
    int output_ = -1;  // read end of the server's standard output
    unsigned short port_ = 0;
};

}  // namespace dorva::test
