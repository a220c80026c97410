#include "tracker/http/http_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "tracker/http/connection_registry.h"
#include "tracker/http/http_session.h"

namespace dorva::tracker {
namespace net = boost::asio;
using tcp = net::ip::tcp;

struct HttpServer::Impl {
    Impl(const Router& router, HttpServerOptions serverOptions, LogSink sink)
        : options(std::move(serverOptions)),
          log(std::move(sink)),
          registry(options.maxConnections),
          slowPool(static_cast<std::size_t>(std::max(1, options.slowThreads))),
          shared{router, options, log, slowPool, registry} {}

    void Listen();
    void Accept();
    void RunThread();

    // Declared in the order that lets the I/O context, when it is destroyed
    // with connections still queued in it, find the registry alive.
    HttpServerOptions options;
    LogSink log;
    ConnectionRegistry registry;
    boost::asio::thread_pool slowPool;
    SessionShared shared;
    net::io_context ioc;
    tcp::acceptor acceptor{net::make_strand(ioc)};
    net::steady_timer retry{acceptor.get_executor()};
    std::vector<std::thread> threads;
    unsigned short port = 0;
    bool started = false;
    bool stopped = false;
};

void HttpServer::Impl::Accept() {
    acceptor.async_accept(net::make_strand(ioc), [this](boost::system::error_code ec, tcp::socket socket) {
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
        auto session = std::make_shared<HttpSession>(std::move(socket), shared);
        // Over the cap the connection is dropped here, closed unanswered.
        if (registry.Add(session)) session->Start();
        Accept();
    });
}

void HttpServer::Impl::RunThread() {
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
    for (int i = 0; i < std::max(1, s.options.ioThreads); ++i)
        s.threads.emplace_back([&s] { s.RunThread(); });
}

void HttpServer::Impl::Listen() {
    tcp::resolver resolver(ioc);
    const auto results = resolver.resolve(options.host, std::to_string(options.port),
                                          tcp::resolver::passive | tcp::resolver::numeric_service);
    const tcp::endpoint endpoint = results.begin()->endpoint();
    acceptor.open(endpoint.protocol());
    acceptor.set_option(net::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(net::socket_base::max_listen_connections);
    port = acceptor.local_endpoint().port();
}

unsigned short HttpServer::Port() const {
    return impl_->port;
}

void HttpServer::Stop() {
    Impl& s = *impl_;
    if (!s.started || s.stopped) return;
    s.stopped = true;
    net::post(s.acceptor.get_executor(), [&s] {
        boost::system::error_code ignored;
        s.acceptor.close(ignored);
        s.retry.cancel();
    });
    for (const auto& session : s.registry.CloseAll()) session->Close();
    s.registry.WaitEmpty(std::chrono::steady_clock::now() + s.options.stopGrace);
    s.ioc.stop();
    for (auto& thread : s.threads) thread.join();
    s.slowPool.join();
}

}  // namespace dorva::tracker
