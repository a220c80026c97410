/*
 * Builds one log line per request by appending its pieces to a single reserved string, and offers
 * two sinks: a direct write to standard error, and a buffer that gathers lines under a lock and
 * passes them on in large pieces. BufferedLog keeps its state behind a pointer that the sink it
 * hands out refers to. Lines given to that sink reach the wrapped sink in the order they were
 * appended, because each flush swaps out and writes its piece while holding `writing`.
 */
#include "tracker/http/request_log.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>

#include "tracker/http/target.h"

namespace dorva::tracker {
namespace {

constexpr std::size_t kMaxLoggedPath = 200;

void AppendPrintable(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (text.empty()) {
        out += '-';
        return;
    }
    // The text is cut to 200 bytes before escaping, so a path can take up to 600 characters. Bytes
    // 0x21 to 0x7E are kept as they are and all others become "%XX"; for example, a space becomes
    // "%20".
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
}

// "2026-12-13T09:05:03Z": the same for every line of a second, so each
// thread formats it once per second instead of once per request.
std::string_view Stamp(std::time_t seconds) {
    struct Cached {
        std::time_t seconds = -1;
        char text[32] = {};
    };
    thread_local Cached cached;
    if (cached.seconds != seconds) {
        std::tm utc{};
        ::gmtime_r(&seconds, &utc);
        std::strftime(cached.text, sizeof cached.text, "%Y-%m-%dT%H:%M:%SZ", &utc);
        cached.seconds = seconds;
    }
    // The view points into this thread's cache, so it is valid only until the thread's next call;
    // the caller appends it at once.
    return cached.text;
}

void AppendNumber(std::string& out, unsigned long long number, int minDigits = 1) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    // Pads with zeros up to minDigits: 7 with minDigits 2 gives "07".
    for (auto width = end - digits; width < minDigits; ++width) out += '0';
    out.append(digits, end);
}

}  // namespace

std::string RequestLogLine(std::chrono::system_clock::time_point at, std::string_view method,
                           std::string_view target, unsigned status, std::chrono::microseconds duration) {
    std::string line;
    line.reserve(64 + std::min(target.size(), kMaxLoggedPath) * 3);
    line += Stamp(std::chrono::system_clock::to_time_t(at));
    line += ' ';
    AppendPrintable(line, method);
    line += ' ';
    AppendPrintable(line, SplitTarget(target).path);
    line += ' ';
    AppendNumber(line, status);
    line += ' ';
    // Milliseconds with two decimals, rounded.
    const auto hundredths =
        static_cast<unsigned long long>(std::max<long long>(0, (duration.count() + 5) / 10));
    // A duration of 4237 µs gives (4237 + 5) / 10 = 424 hundredths, written as "4.24"; a negative
    // duration is clamped to zero.
    AppendNumber(line, hundredths / 100);
    line += '.';
    AppendNumber(line, hundredths % 100, 2);
    line += "ms\n";
    return line;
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
            // `filling` is released before Flush, which takes `writing` first; calling Flush while
            // still holding `filling` would reverse the lock order.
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
            // Keeping the capacity lets the next round fill without reallocating. `out` then runs
            // with only `writing` held, so appending threads wait only for the swap, not for the
            // write.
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
