#pragma once
// Counts the writes of one settings file as the kernel sees them (inotify).
// The store replaces the whole file by a rename for every write, so each
// write is one file moved onto the name; creating the empty file when the
// store is first opened is no write. Events are queued when the system call
// returns, so a count read right after the code under test is exact. The
// kernel merges an event with an identical one just before it, so the
// closes of the temporary files are watched too: they keep the moves apart.

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace dorva::test {

class FileWriteCounter {
public:
    FileWriteCounter(const std::string& folder, std::string name)
        : name_(std::move(name)), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
            throw std::runtime_error("inotify: " + std::string(std::strerror(errno)));
    }
    ~FileWriteCounter() { ::close(fd_); }
    FileWriteCounter(const FileWriteCounter&) = delete;
    FileWriteCounter& operator=(const FileWriteCounter&) = delete;

    // The writes of the file since the counter was made or last reset.
    int Count() {
        Drain();
        return count_;
    }
    void Reset() {
        Drain();
        count_ = 0;
    }

private:
    void Drain() {
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got <= 0) return;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && name_ == event->name) ++count_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    std::string name_;
    int fd_;
    int count_ = 0;
};

}  // namespace dorva::test
