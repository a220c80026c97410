/*
 * Starts a private nginx that ends TLS for a test. TestCertificates runs a shell script that makes
 * the certificates in its folder. TlsProxy picks a free loopback port for each certificate name,
 * fills placeholder templates into an nginx.conf in its own folder, spawns nginx in the
 * foreground, and polls every port until it accepts connections. ports_ maps names to ports for
 * BaseUrl(), and pid_ holds the child until Stop() sends SIGTERM and reaps it. ErrorLog() reads
 * nginx's log to explain a failed start.
 */
#include "tests/support/tls_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace dorva::test {

namespace {

sockaddr_in Loopback(unsigned short port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port that was free a moment ago; nginx cannot be told to pick one.
unsigned short FreePort() {
    // Binds to port 0, reads back the port the system chose and closes the socket; another process
    // can take that port before nginx binds it.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (s >= 0) ::close(s);
        throw std::runtime_error("no free port");
    }
    ::close(s);
    return ntohs(address.sin_port);
}

// A connect that fails means nothing listens on the port yet.
bool Accepts(unsigned short port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

// `text` with each placeholder ("@NAME@", which no path holds) replaced by
// its value.
std::string Filled(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [placeholder, value] : values) {
        // Searching again past the inserted value means a value that contains its own placeholder
        // is not replaced over and over; e.g. "@DIR@/a @DIR@/b" with "/tmp/x" gives "/tmp/x/a
        // /tmp/x/b".
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace

std::string NginxProgramPath() {
    // The first of these fixed places that is executable wins; PATH is not searched.
    for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"}) {
        if (::access(path, X_OK) == 0) return path;
    }
    return {};
}

TestCertificates::TestCertificates() {
    // The folder path goes into single quotes for sh; the script's standard output is discarded,
    // and any nonzero result from system() throws.
    const std::string command =
        "sh '" DORVA_TEST_SUPPORT_DIR "/make_test_certificates.sh' '" + folder_.Path() + "' >/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("openssl could not make the certificates");
}

TlsProxy::TlsProxy(const TestCertificates& certificates, const std::vector<std::string>& names,
                   unsigned short upstreamPort) {
    const std::string program = NginxProgramPath();
    if (program.empty()) throw std::runtime_error("nginx is not installed");
    const std::string dir = folder_.Path();
    // As a deployment has it: HTTP/1.1 with kept-alive connections to the
    // tracker.
    std::string servers;
    // Each name gets its own server block on its own port, and every block passes requests to the
    // one upstream.
    for (const std::string& name : names) {
        const unsigned short port = FreePort();
        ports_[name] = port;
        servers += Filled(R"(
  server {
    listen 127.0.0.1:@PORT@ ssl;
    ssl_certificate @CERTIFICATE@;
    ssl_certificate_key @KEY@;
    location / {
      proxy_pass http://tracker;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host $host;
    }
  })",
                          {{"@PORT@", std::to_string(port)},
                           {"@CERTIFICATE@", certificates.File(name + ".pem")},
                           {"@KEY@", certificates.File(name + ".key")}});
    }
    // Run as root (a container), the workers would otherwise become a user
    // that cannot reach the test's folder.
    const std::string user = ::geteuid() == 0 ? "user root;" : "";
    // daemon off keeps nginx in the foreground, so pid_ is the master process itself and Stop()
    // can signal and reap it; the pid file, error log and every temp path point into the proxy's
    // folder.
    TempDir::Write(folder_.File("nginx.conf"), Filled(R"(daemon off;
worker_processes 1;
@USER@
pid @DIR@/nginx.pid;
error_log @DIR@/error.log;
events { worker_connections 64; }
http {
  access_log off;
  client_body_temp_path @DIR@;
  proxy_temp_path @DIR@;
  fastcgi_temp_path @DIR@;
  uwsgi_temp_path @DIR@;
  scgi_temp_path @DIR@;
  upstream tracker {
    server 127.0.0.1:@UPSTREAM@;
    keepalive 4;
  }
@SERVERS@
}
)",
                                                      {{"@USER@", user},
                                                       {"@DIR@", dir},
                                                       {"@UPSTREAM@", std::to_string(upstreamPort)},
                                                       {"@SERVERS@", servers}}));

    const std::string config = folder_.File("nginx.conf");
    // -p sets the prefix to the folder and -e the early error log, so nginx writes nothing to its
    // default paths.
    std::vector<std::string> args = {program, "-c", config, "-p", dir + "/", "-e", dir + "/error.log"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input and output go to /dev/null, while standard error is inherited.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno; pid_ is reset so that Stop()
    // never signals a process that was never started.
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("nginx could not be started");
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // All ports share one 10 s deadline. waitpid with WNOHANG catches an nginx that ended at
    // start, for example on a bad config; that child is already reaped, so pid_ is cleared instead
    // of calling Stop().
    for (const auto& [name, port] : ports_) {
        while (!Accepts(port)) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("nginx ended at start: " + ErrorLog());
            }
            if (std::chrono::steady_clock::now() > deadline) {
                Stop();
                throw std::runtime_error("nginx does not listen: " + ErrorLog());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

TlsProxy::~TlsProxy() {
    Stop();
}

void TlsProxy::Stop() {
    // Works once per child: pid_ is -1 after a failed start, an early exit or an earlier Stop().
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string TlsProxy::BaseUrl(const std::string& name) const {
    // at() throws std::out_of_range for a name that was not given to the constructor.
    return "https://127.0.0.1:" + std::to_string(ports_.at(name));
}

std::string TlsProxy::ErrorLog() const {
    return TempDir::Read(folder_.File("error.log"));
}

}  // namespace dorva::test
