/*
 * Runs the tracker program as a child process and talks to it over HTTP. Start() spawns it on port
 * 0 with its standard output on a pipe and its standard error appended to tracker.log, then reads
 * the first output line to learn the port the server bound. Stop() and Kill() send a signal and
 * share WaitForExit(), which reaps the child and closes the pipe. pid_ and output_ are -1 between
 * runs, while the folder, database and log stay, so Start() can run again on the same data.
 * HttpGet() makes one GET with Boost.Beast on an io_context of its own.
 */
#include "tests/support/tracker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dorva::test {
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// The lengths must match first; then bytes are compared after tolower, so header names match in
// any case.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The time left as a poll timeout, never negative: a deadline that has passed gives 0, so poll
// returns at once.
int Milliseconds(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

// The exit status as a shell reports it: the exit code, or 128 plus the signal (e.g. 143 for
// SIGTERM); -1 for any other status.
int ExitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::string HttpResult::Header(std::string_view name) const {
    // Headers keep the order of the response, so when a name repeats the first one wins.
    for (const auto& [key, value] : headers) {
        if (EqualNoCase(key, name)) return value;
    }
    return {};
}

HttpResult HttpGet(const std::string& host, unsigned short port, const std::string& target,
                   std::chrono::milliseconds timeout) {
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    beast::flat_buffer buffer;
    http::request<http::empty_body> request{http::verb::get, target, 11};
    request.set(http::field::host, host + ":" + std::to_string(port));
    // Asks for Connection: close, so no connection stays open after the call.
    request.keep_alive(false);
    http::response_parser<http::string_body> parser;
    // A header block or body over these limits makes the read fail with an error, and that error
    // is thrown.
    parser.header_limit(64 * 1024);
    parser.body_limit(256 * 1024 * 1024);
    beast::error_code failure;

    // One expiry covers connect, write and read together; when it passes, the pending operation
    // ends with a timeout error that is thrown.
    stream.expires_after(timeout);
    // Each step starts the next from its handler. The first error is kept in failure and ends the
    // chain, and ioc.run() returns once no work is left.
    stream.async_connect(net::ip::tcp::endpoint(net::ip::make_address(host), port),
                         [&](beast::error_code ec) {
                             if (ec) return void(failure = ec);
                             http::async_write(stream, request, [&](beast::error_code ec, std::size_t) {
                                 if (ec) return void(failure = ec);
                                 http::async_read(stream, buffer, parser,
                                                  [&](beast::error_code ec, std::size_t) { failure = ec; });
                             });
                         });
    ioc.run();
    // Only the first 80 characters of the target go into the message.
    if (failure) throw std::runtime_error("GET " + target.substr(0, 80) + ": " + failure.message());

    HttpResult result;
    const auto& response = parser.get();
    result.status = static_cast<int>(response.result_int());
    for (const auto& field : response) {
        result.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    result.body = response.body();
    return result;
}

std::string TrackerProgramPath() {
    return DORVA_TRACKER_PATH;
}

TrackerProcess::TrackerProcess(std::vector<std::string> arguments, std::string program)
    : arguments_(std::move(arguments)), program_(std::move(program)) {}

TrackerProcess::~TrackerProcess() {
    // Kill() sends SIGKILL instead of the SIGTERM of Stop(), so the destructor never waits out
    // Stop()'s 15 s grace period.
    if (Running()) Kill();
}

std::string TrackerProcess::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string TrackerProcess::Log() const {
    return TempDir::Read(folder_.File("tracker.log"));
}

void TrackerProcess::Start() {
    if (Running()) throw std::runtime_error("tracker already runs");
    // No computer players: a test's lobby holds the people the test brings
    // (a test that wants them passes "--bots" again among its arguments).
    std::vector<std::string> args = {program_, "--listen", "127.0.0.1:0", "--db", DatabasePath(),
                                     "--bots", "0"};
    args.insert(args.end(), arguments_.begin(), arguments_.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // O_CLOEXEC keeps both ends out of the child except the copy made by dup2 onto descriptor 1,
    // which does not inherit the flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    const std::string logPath = folder_.File("tracker.log");
    // O_APPEND with O_CREAT keeps what earlier runs wrote when Start() is called again.
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The server must see the default signal handling whatever this process
    // has blocked or ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaults, signal);
    // An empty mask unblocks every signal in the child, and the three signals above get their
    // default action back.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int spawned = ::posix_spawn(&pid_, program_.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        pid_ = -1;
        throw std::runtime_error("cannot start " + program_ + ": " + std::strerror(spawned));
    }
    output_ = pipeEnds[0];

    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::string line;
    // Reads until a newline arrives; a poll timeout, a read error or end of file all kill the
    // child and throw with the log.
    while (line.find('\n') == std::string::npos) {
        pollfd ready{output_, POLLIN, 0};
        char chunk[256];
        const ssize_t got =
            ::poll(&ready, 1, Milliseconds(deadline)) > 0 ? ::read(output_, chunk, sizeof chunk) : 0;
        if (got <= 0) {
            Kill();
            throw std::runtime_error("tracker did not report its port; its log:\n" + Log());
        }
        line.append(chunk, static_cast<std::size_t>(got));
    }
    const std::string prefix = "listening on http://127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) {
        Kill();
        throw std::runtime_error("unexpected first line from tracker: " + line);
    }
    port_ = static_cast<unsigned short>(std::stoi(line.substr(prefix.size())));
}

int TrackerProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // A pidfd turns "wait with a deadline" into a single poll.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    int status = 0;
    pid_t ended = 0;
    // waitpid with WNOHANG returns 0 while the child still runs; the loop ends once the child is
    // reaped or the deadline passes.
    while ((ended = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
        // When pidfd_open fails, the loop falls back to checking every 5 ms.
        if (pidfd >= 0) {
            pollfd exited{pidfd, POLLIN, 0};
            ::poll(&exited, 1, Milliseconds(deadline));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (pidfd >= 0) ::close(pidfd);
    // -2 when the child was not reaped; pid_ and output_ are then kept, so Stop() can still fall
    // back to Kill().
    if (ended != pid_) return -2;
    pid_ = -1;
    ::close(output_);
    output_ = -1;
    return ExitCode(status);
}

int TrackerProcess::Stop() {
    if (!Running()) return -1;
    ::kill(pid_, SIGTERM);
    const int code = WaitForExit(std::chrono::seconds(15));
    // A server that has not ended 15 s after SIGTERM is killed, and -1 reports that.
    if (code != -2) return code;
    Kill();
    return -1;
}

int TrackerProcess::Kill() {
    if (!Running()) return -1;
    ::kill(pid_, SIGKILL);
    return WaitForExit(std::chrono::seconds(15));
}

}  // namespace dorva::test
