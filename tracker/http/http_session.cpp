#include "tracker/http/http_session.h"

#include <algorithm>
#include <array>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <string_view>

#include "tracker/http/compression.h"

namespace dorva::tracker {
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

namespace {

constexpr std::size_t kFirstRead = 4096;
constexpr std::size_t kLingerBytes = 4 * 1024 * 1024;
constexpr std::chrono::seconds kLingerTime{2};
// Smaller bodies fit a packet or two either way.
constexpr std::size_t kGzipFrom = 1024;
// Measured on the players list of 10,000 guests (1 MB): level 1 packs it to
// a tenth in about 20 ms, level 6 to 9 % in 70 ms, level 9 to 9 % in 230 ms.
// The last percent is not worth three times the server's time.
constexpr int kGzipLevel = 1;

bool IsMalformed(beast::error_code ec) {
    return ec.category() == http::make_error_code(http::error::bad_target).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
}

}  // namespace

HttpSession::HttpSession(net::ip::tcp::socket&& socket, const net::ip::tcp::endpoint& peer,
                         SessionShared& shared)
    : shared_(shared), stream_(std::move(socket)) {
    peer_ = peer.address().to_string();
    context_.peerAddress = peer_;
    const auto& proxies = shared_.options.trustedProxies;
    fromProxy_ = std::find(proxies.begin(), proxies.end(), peer_) != proxies.end();
}

// A trusted proxy's connection carries the requests of many clients, each
// named by the proxy; a header that names no address leaves the proxy's own.
void HttpSession::TakeClientAddress(const http::request<http::string_body>& request) {
    if (!fromProxy_) return;
    const auto named = request["X-Real-IP"];
    beast::error_code ec;
    const auto address = net::ip::make_address(std::string_view(named.data(), named.size()), ec);
    context_.peerAddress = ec ? peer_ : address.to_string();
}

HttpSession::~HttpSession() {
    shared_.registry.Remove(this);
}

void HttpSession::Start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
}

void HttpSession::Close() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
        self->closing_ = true;
        if (!self->busy_) self->Shut();
    });
}

void HttpSession::WaitForRequest() {
    if (closing_) return Shut();
    if (buffer_.size() > 0) return ReadRequest();
    // The idle time-out covers only the wait for a request's first byte; the
    // read time-out then covers the request itself.
    stream_.expires_after(served_ ? shared_.options.idleTimeout : shared_.options.firstRequestTimeout);
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](beast::error_code ec, std::size_t received) {
                                if (ec) return self->Shut();
                                self->buffer_.commit(received);
                                self->ReadRequest();
                            });
}

void HttpSession::ReadRequest() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(shared_.options.headerLimit));
    parser_->body_limit(shared_.options.bodyLimit);
    started_ = std::chrono::steady_clock::now();
    stream_.expires_after(shared_.options.readTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

void HttpSession::OnRead(beast::error_code ec) {
    if (!ec) return Handle();
    if (IsMalformed(ec)) return Reject(ec);
    Shut();
}

void HttpSession::Reject(beast::error_code ec) {
    busy_ = true;
    rejected_ = true;
    keepAlive_ = false;
    acceptsGzip_ = false;
    version_ = 11;
    // The parser fills in method and target as soon as the request line is
    // complete, so an empty target means the line itself was too long.
    const bool requestLineRead = !parser_->get().target().empty();
    if (requestLineRead) {
        method_ = std::string(parser_->get().method_string());
        target_ = std::string(parser_->get().target());
    }
    unsigned status = 400;
    if (ec == http::error::header_limit) status = requestLineRead ? 431 : 414;
    if (ec == http::error::body_limit) status = 413;
    Send(StatusReply(status));
}

void HttpSession::Handle() {
    busy_ = true;
    const auto& request = parser_->get();
    version_ = request.version();
    keepAlive_ = request.keep_alive() && !closing_;
    const auto acceptEncoding = request[http::field::accept_encoding];
    acceptsGzip_ = AcceptsGzip(std::string_view(acceptEncoding.data(), acceptEncoding.size()));
    method_ = std::string(request.method_string());
    target_ = std::string(request.target());
    TakeClientAddress(request);
    Router::Routed routed;
    try {
        routed = shared_.router.Route(method_, target_, context_);
    } catch (const std::exception& error) {
        routed = {FailureReply(error), {}};
    }
    if (!routed.slowWork) return Send(std::move(routed.reply));
    net::post(shared_.slowPool, [self = shared_from_this(), work = std::move(routed.slowWork)] {
        // Work still queued at a stop is not started: its connection is
        // closed unanswered, which the client counts as a failed request.
        if (self->shared_.stopping) {
            net::post(self->stream_.get_executor(), [self] { self->Shut(); });
            return;
        }
        HttpReply reply;
        try {
            reply = work();
        } catch (const std::exception& error) {
            reply = self->FailureReply(error);
        }
        net::post(self->stream_.get_executor(),
                  [self, reply = std::move(reply)]() mutable { self->Send(std::move(reply)); });
    });
}

// Logged with its own text only: the request's line follows in the request
// log, which never holds the query.
HttpReply HttpSession::FailureReply(const std::exception& error) const {
    shared_.log(std::string("request failed: ") + error.what() + "\n");
    return StatusReply(500);
}

void HttpSession::Send(HttpReply reply) {
    reply_ = std::move(reply);
    // The package (a shared body) is signed as it is and never compressed.
    if (!reply_.sharedBody && reply_.body.size() > kGzipFrom) {
        reply_.headers.emplace_back("Vary", "Accept-Encoding");
        if (acceptsGzip_) {
            reply_.body = GzipCompress(reply_.body, kGzipLevel);
            reply_.headers.emplace_back("Content-Encoding", "gzip");
        }
    }
    keepAlive_ = keepAlive_ && !closing_;
    // The head goes into a buffer that the connection keeps from reply to
    // reply, and out in one write with the body, which is not copied.
    head_.clear();
    AppendResponseHead(head_, version_, reply_, keepAlive_);
    const std::string_view body = reply_.Body();
    const std::array<net::const_buffer, 2> pieces{net::buffer(head_), net::buffer(body.data(), body.size())};
    stream_.expires_after(shared_.options.writeTimeout);
    net::async_write(stream_, pieces,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWrite(ec); });
}

void HttpSession::OnWrite(beast::error_code ec) {
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_);
    shared_.log(RequestLogLine(std::chrono::system_clock::now(), method_, target_, reply_.status, took));
    busy_ = false;
    served_ = true;
    reply_ = {};
    target_.clear();
    if (rejected_ && !ec && !closing_) return Linger();
    if (ec || !keepAlive_ || closing_) return Shut();
    WaitForRequest();
}

// A refused client may still be sending the rest of its request. Closing
// with unread bytes would make the kernel reset the connection and destroy
// the error reply on its way, so the rest is read away first, within bounds.
void HttpSession::Linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    Drain(0);
}

void HttpSession::Drain(std::size_t drained) {
    if (drained > kLingerBytes) return Shut();
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this(), drained](beast::error_code ec, std::size_t received) {
                                if (ec) return self->Shut();
                                self->Drain(drained + received);
                            });
}

void HttpSession::Shut() {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    stream_.close();
}

}  // namespace dorva::tracker
