#pragma once
// The request log: one line per request with the time, method, path, status
// and duration. The query never appears in it: the REQUEST value carries
// passwords.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tracker/protocol/log_sink.h"

namespace dorva::tracker {

// "2026-12-13T09:05:03Z GET /tracker.php 200 0.42ms\n". The path is cut at
// the "?" and at 200 characters, and bytes that could forge or garble a line
// (control characters, spaces, non-ASCII) are written as "%XX".
std::string RequestLogLine(std::chrono::system_clock::time_point at, std::string_view method,
                           std::string_view target, unsigned status, std::chrono::microseconds duration);

// Writes each piece to standard error with a single write(2), so the lines
// of several threads never mix.
LogSink StandardErrorLog();

// Collects lines in memory and hands them on in large pieces: when the
// buffer passes `flushAt`, on Flush() (the program calls it every second,
// so a crash loses at most a second of lines), and when destroyed. A request
// then costs no system call for its log line.
class BufferedLog {
public:
    explicit BufferedLog(LogSink out, std::size_t flushAt = 64 * 1024);
    ~BufferedLog();
    BufferedLog(const BufferedLog&) = delete;
    BufferedLog& operator=(const BufferedLog&) = delete;

    // Where lines go; safe from several threads, and usable as long as this
    // log lives.
    LogSink Sink();
    void Flush();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace dorva::tracker
