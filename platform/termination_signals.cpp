#include "platform/termination_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace dorva {

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// The one thing a signal handler may reach: the write end of the socket
// pair. It is set while a TerminationSignals object lives and read only by
// the handler, which can be handed nothing else.
std::atomic<int> signalWriteEnd{-1};

void OnSignal(int signal) {
    const int savedErrno = errno;
    const int fd = signalWriteEnd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // Non-blocking: a full socket already holds a wake-up for the loop.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets_.data()) != 0) return;
    int expected = -1;
    if (!signalWriteEnd.compare_exchange_strong(expected, sockets_[0])) return;  // another object holds them
    notifier_ = new QSocketNotifier(sockets_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);
    SetHandlers(OnSignal);
    installed_ = true;
}

TerminationSignals::~TerminationSignals() {
    if (installed_) {
        SetHandlers(SIG_DFL);
        signalWriteEnd.store(-1);
    }
    delete notifier_;
    for (const int fd : sockets_)
        if (fd >= 0) ::close(fd);
}

void TerminationSignals::Drain() {
    unsigned char bytes[16];
    for (;;) {
        const ssize_t count = ::read(sockets_[1], bytes, sizeof bytes);
        if (count <= 0) break;
        for (ssize_t i = 0; i < count; ++i) emit Received(bytes[i]);
    }
}

}  // namespace dorva
