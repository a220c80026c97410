#include "tracker/http/request_log.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>

#include "tracker/http/target.h"

namespace dorva::tracker {
namespace {

constexpr std::size_t kMaxLoggedPath = 200;

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text.substr(0, kMaxLoggedPath)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    if (out.empty()) out = "-";
    return out;
}

}  // namespace

std::string RequestLogLine(std::chrono::system_clock::time_point at, std::string_view method,
                           std::string_view target, unsigned status, std::chrono::microseconds duration) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    char timing[48];
    std::snprintf(timing, sizeof timing, " %u %.2fms\n", status,
                  static_cast<double>(duration.count()) / 1000.0);
    return std::string(stamp) + " " + Printable(method) + " " + Printable(SplitTarget(target).path) + timing;
}

LogSink StandardErrorLog() {
    return [](std::string_view line) {
        // A failed log write has nowhere to be reported; the request is served anyway.
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
    };
}

struct BufferedLog::State {
    LogSink out;
    std::size_t flushAt;
    std::mutex writing;  // keeps the pieces in order: taken before `filling`
    std::mutex filling;
    std::string buffer;

    void Append(std::string_view line) {
        {
            std::lock_guard lock(filling);
            buffer.append(line);
            if (buffer.size() < flushAt) return;
        }
        Flush();
    }

    void Flush() {
        std::lock_guard order(writing);
        std::string piece;
        {
            std::lock_guard lock(filling);
            piece.swap(buffer);
            buffer.reserve(piece.capacity());
        }
        if (!piece.empty() && out) out(piece);
    }
};

BufferedLog::BufferedLog(LogSink out, std::size_t flushAt) : state_(std::make_unique<State>()) {
    state_->out = std::move(out);
    state_->flushAt = flushAt;
    state_->buffer.reserve(flushAt + 256);
}

BufferedLog::~BufferedLog() {
    Flush();
}

LogSink BufferedLog::Sink() {
    return [state = state_.get()](std::string_view line) { state->Append(line); };
}

void BufferedLog::Flush() {
    state_->Flush();
}

}  // namespace dorva::tracker
