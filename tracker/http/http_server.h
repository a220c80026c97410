#pragma once
// The HTTP/1.1 server in front of the router: keep-alive connections served
// by a small fixed pool of I/O threads, slow records handled on a pool of
// their own, explicit limits, and a clean stop.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "tracker/http/request_log.h"
#include "tracker/http/router.h"

namespace dorva::tracker {

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;  // 0: any free port
    int ioThreads = 2;
    int slowThreads = 2;  // password hashing: each one holds tens of MiB while it runs
    std::size_t maxConnections = 10000;
    std::size_t headerLimit = 16 * 1024;              // room for an 8 KiB target and ordinary headers
    std::size_t bodyLimit = 8 * 1024;                 // every request is a GET; a body has no use
    std::chrono::milliseconds readTimeout{10'000};    // from a request's first byte to its end
    std::chrono::milliseconds idleTimeout{30'000};    // waiting on a kept-alive connection
    std::chrono::milliseconds writeTimeout{120'000};  // the package may go to a slow line
    std::chrono::milliseconds stopGrace{5'000};       // requests under way may finish
};

class HttpServer {
public:
    HttpServer(const Router& router, HttpServerOptions options, LogSink log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds, listens and starts the threads. Throws std::system_error when
    // the address cannot be resolved or bound.
    void Start();

    // The bound port (the chosen one when the options asked for 0).
    unsigned short Port() const;

    // Stops accepting, closes idle connections, lets requests under way
    // finish for up to `stopGrace`, then ends every thread. Idempotent.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dorva::tracker
