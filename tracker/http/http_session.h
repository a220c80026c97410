#pragma once
// One client connection: read a request, route it, write the reply, and
// wait for the next one while the connection is kept alive. Every step runs
// on the connection's I/O thread; only slow records leave it for the slow pool.

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "tracker/http/connection_registry.h"
#include "tracker/http/http_server.h"
#include "tracker/protocol/request_handler.h"

namespace dorva::tracker {

// What every connection of one server shares; it outlives them all.
struct SessionShared {
    const Router& router;
    const HttpServerOptions& options;
    const LogSink& log;
    boost::asio::thread_pool& slowPool;
    ConnectionRegistry& registry;
    const std::atomic<bool>& stopping;  // set once the server stops
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket&& socket, const boost::asio::ip::tcp::endpoint& peer,
                SessionShared& shared);
    ~HttpSession();

    void Start();
    // From any thread: closes the connection now when it waits for a
    // request, else after the reply under way.
    void Close();

private:
    void WaitForRequest();
    void ReadRequest();
    void OnRead(boost::beast::error_code ec);
    void Reject(boost::beast::error_code ec);
    void Handle();
    void TakeClientAddress(const boost::beast::http::request<boost::beast::http::string_body>& request);
    HttpReply FailureReply(const std::exception& error) const;
    void Send(HttpReply reply);
    void OnWrite(boost::beast::error_code ec);
    void Linger();
    void Drain(std::size_t drained);
    void Shut();

    SessionShared& shared_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::string head_;  // status line and headers of the reply under way
    HttpReply reply_;   // owns the body until it is written
    RequestContext context_;
    std::chrono::steady_clock::time_point started_;
    std::string method_ = "-";
    std::string target_ = "-";
    unsigned version_ = 11;
    bool keepAlive_ = false;
    bool acceptsGzip_ = false;
    std::string peer_;        // the connection's own address, as text
    bool fromProxy_ = false;  // the peer is a trusted proxy
    bool busy_ = false;       // between a complete request and its written reply
    bool closing_ = false;
    bool rejected_ = false;  // the request was refused unread to its end
    bool served_ = false;    // a request has been answered on this connection
};

}  // namespace dorva::tracker
