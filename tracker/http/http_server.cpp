#include "tracker/http/http_server.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "tracker/http/connection_registry.h"
#include "tracker/http/http_session.h"
#include "tracker/protocol/refusal_log.h"

namespace dorva::tracker {
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {
constexpr int kAcceptBurst = 256;
}  // namespace

struct HttpServer::Impl {
    Impl(const Router& router, HttpServerOptions serverOptions, LogSink sink)
        : options(std::move(serverOptions)),
          log(std::move(sink)),
          refusals(log),
          registry(options.maxConnections, options.maxConnectionsPerAddress),
          slowPool(static_cast<std::size_t>(std::max(1, options.slowThreads))),
          shared{router, options, log, slowPool, registry, stopping} {}

    void Listen();
    void Accept();
    void Admit(tcp::socket socket, const tcp::endpoint& peer);
    // The context of the next connection, in turn.
    net::io_context& NextContext() { return *contexts[nextContext++ % contexts.size()]; }
    void RunThread(net::io_context& ioc);

    static std::vector<std::unique_ptr<net::io_context>> MakeContexts(int count) {
        std::vector<std::unique_ptr<net::io_context>> made;
        for (int i = 0; i < std::max(1, count); ++i) made.push_back(std::make_unique<net::io_context>(1));
        return made;
    }
    static std::vector<net::executor_work_guard<net::io_context::executor_type>> GuardsOf(
        const std::vector<std::unique_ptr<net::io_context>>& contexts) {
        std::vector<net::executor_work_guard<net::io_context::executor_type>> made;
        for (const auto& context : contexts) made.push_back(net::make_work_guard(*context));
        return made;
    }

    // Declared in the order that lets the I/O context, when it is destroyed
    // with connections still queued in it, find the registry alive.
    HttpServerOptions options;
    LogSink log;
    RefusalLog refusals;
    ConnectionRegistry registry;
    std::atomic<bool> stopping = false;
    boost::asio::thread_pool slowPool;
    SessionShared shared;
    // One I/O context per thread: a connection stays on one thread for its
    // whole life, so its steps need no strand and the threads share no
    // handler queue. The guards keep a thread that has no connection yet
    // from returning.
    std::vector<std::unique_ptr<net::io_context>> contexts = MakeContexts(options.ioThreads);
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards = GuardsOf(contexts);
    std::size_t nextContext = 0;  // touched only by the acceptor's thread
    tcp::acceptor acceptor{*contexts.front()};
    net::steady_timer retry{acceptor.get_executor()};
    tcp::endpoint peer;  // of the connection being accepted
    std::vector<std::thread> threads;
    unsigned short port = 0;
    bool started = false;
    bool stopped = false;
};

void HttpServer::Impl::Accept() {
    acceptor.async_accept(NextContext(), peer, [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
        if (ec) {
            // Out of descriptors or memory: accepting again at once would
            // spin, so give the system a moment.
            log("accept failed: " + ec.message() + "\n");
            retry.expires_after(std::chrono::milliseconds(100));
            retry.async_wait([this](boost::system::error_code waitError) {
                if (!waitError) Accept();
            });
            return;
        }
        Admit(std::move(socket), peer);
        // Every connection already waiting is taken now: one accept per turn
        // of the handler queue would leave a burst of new connections in the
        // backlog behind the requests of all the established ones, for
        // seconds under load. The acceptor is non-blocking, so this stops at
        // an empty backlog.
        for (int taken = 0; taken < kAcceptBurst; ++taken) {
            tcp::socket next(NextContext());
            boost::system::error_code none;
            acceptor.accept(next, peer, none);
            if (none) break;
            Admit(std::move(next), peer);
        }
        Accept();
    });
}

void HttpServer::Impl::Admit(tcp::socket socket, const tcp::endpoint& peer) {
    const AddressKey address = AddressKeyOf(peer.address());
    // A flood's connections are refused before anything is spent on them:
    // the acceptor must keep up with their reconnects and still take in
    // everyone else's connections.
    auto admission = registry.Admits(address);
    if (admission == ConnectionRegistry::Admission::kAdmitted) {
        auto session = std::make_shared<HttpSession>(std::move(socket), peer, shared);
        // Only a stop can intervene; the session then closes as it goes.
        if (registry.Add(session, address) == ConnectionRegistry::Admission::kAdmitted) session->Start();
        return;
    }
    // Dropped unanswered, with a reset instead of an orderly close: that
    // leaves the server no socket lingering in TIME_WAIT for each of a
    // flood's reconnects.
    boost::system::error_code ignored;
    socket.set_option(net::socket_base::linger(true, 0), ignored);
    socket.close(ignored);
    if (admission == ConnectionRegistry::Admission::kClosing) return;
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    refusals.Refused(ConnectionRegistry::RefusalKind(admission), peer.address().to_string(), now);
}

void HttpServer::Impl::RunThread(net::io_context& ioc) {
    for (;;) {
        try {
            ioc.run();
            return;
        } catch (const std::exception& error) {
            log(std::string("unexpected error: ") + error.what() + "\n");
        }
    }
}

HttpServer::HttpServer(const Router& router, HttpServerOptions options, LogSink log)
    : impl_(std::make_unique<Impl>(router, std::move(options), std::move(log))) {}

HttpServer::~HttpServer() {
    Stop();
}

void HttpServer::Start() {
    try {
        impl_->Listen();
    } catch (const boost::system::system_error& error) {
        throw std::system_error(error.code(), "cannot listen on " + impl_->options.host + ":" +
                                                  std::to_string(impl_->options.port));
    }
    Impl& s = *impl_;
    s.started = true;
    s.Accept();
    for (auto& context : s.contexts) s.threads.emplace_back([&s, &ioc = *context] { s.RunThread(ioc); });
}

void HttpServer::Impl::Listen() {
    tcp::resolver resolver(*contexts.front());
    const auto results = resolver.resolve(options.host, std::to_string(options.port),
                                          tcp::resolver::passive | tcp::resolver::numeric_service);
    const tcp::endpoint endpoint = results.begin()->endpoint();
    acceptor.open(endpoint.protocol());
    acceptor.set_option(net::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(net::socket_base::max_listen_connections);
    acceptor.non_blocking(true);
    port = acceptor.local_endpoint().port();
}

unsigned short HttpServer::Port() const {
    return impl_->port;
}

void HttpServer::Stop() {
    Impl& s = *impl_;
    if (!s.started || s.stopped) return;
    s.stopped = true;
    // Before the connections are closed: password work still queued from
    // now on is dropped instead of run, so a flood of it cannot hold the stop.
    s.stopping = true;
    net::post(s.acceptor.get_executor(), [&s] {
        boost::system::error_code ignored;
        s.acceptor.close(ignored);
        s.retry.cancel();
    });
    for (const auto& session : s.registry.CloseAll()) session->Close();
    s.registry.WaitEmpty(std::chrono::steady_clock::now() + s.options.stopGrace);
    for (auto& context : s.contexts) context->stop();
    for (auto& thread : s.threads) thread.join();
    s.slowPool.join();
}

}  // namespace dorva::tracker
