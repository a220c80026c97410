#pragma once
// The HTTP/1.1 server in front of the router: keep-alive connections served
// by a small fixed pool of I/O threads, slow records handled on a pool of
// their own, explicit limits, and a clean stop.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tracker/http/request_log.h"
#include "tracker/http/router.h"

namespace dorva::tracker {

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;  // 0: any free port
    int ioThreads = 2;
    int slowThreads = 2;  // password hashing: each one holds tens of MiB while it runs
    std::size_t maxConnections = 10000;
    // Far above what a household or a small office behind one NAT address
    // opens (a client holds a few kept-alive connections), far below the
    // overall cap, so that one address can never fill the server.
    std::size_t maxConnectionsPerAddress = 64;
    std::size_t headerLimit = 16 * 1024;            // room for an 8 KiB target and ordinary headers
    std::size_t bodyLimit = 8 * 1024;               // every request is a GET; a body has no use
    std::chrono::milliseconds readTimeout{10'000};  // from a request's first byte to its end
    // A client sends its first request right after it connects; a
    // connection that stays silent only holds a place.
    std::chrono::milliseconds firstRequestTimeout{5'000};
    // Waiting on a kept-alive connection. The client polls every 6 s (3 s in
    // a running game, 8 s in chat, 30 s when away): the wait sits clear of
    // those intervals, so the server never closes a connection at the moment
    // the client sends its next poll on it, which would fail that poll.
    std::chrono::milliseconds idleTimeout{15'000};
    std::chrono::milliseconds writeTimeout{120'000};  // the package may go to a slow line
    // Addresses of reverse proxies in front of the server (as text, e.g.
    // "127.0.0.1"). A request from one of them names its client in
    // "X-Real-IP", which the service's limits and the administrators' view
    // then see; from anywhere else the header is ignored, so no client can
    // pose as another address.
    std::vector<std::string> trustedProxies;
    std::chrono::milliseconds stopGrace{5'000};  // requests under way may finish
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
