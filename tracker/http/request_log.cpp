#include "tracker/http/request_log.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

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

}  // namespace dorva::tracker
