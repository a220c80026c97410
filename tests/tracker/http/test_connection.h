#pragma once
// One client connection to a server on loopback, kept open across requests,
// each step bounded in time; from 127.0.0.1 or another loopback address.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>
#include <stdexcept>
#include <string>

namespace dorva::tracker::test {

class Connection {
public:
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    explicit Connection(unsigned short port, const std::string& from = "127.0.0.1") : stream_(ioc_) {
        namespace net = boost::asio;
        stream_.socket().open(net::ip::tcp::v4());
        stream_.socket().bind({net::ip::make_address(from), 0});
        stream_.expires_after(std::chrono::seconds(10));
        bool connected = false;
        stream_.async_connect({net::ip::make_address("127.0.0.1"), port}, [&](boost::beast::error_code ec) {
            connected = !ec;
            error_ = ec;
        });
        Run();
        if (!connected) throw std::runtime_error("connect from " + from + " failed: " + error_.message());
    }

    // The whole reply; status 0 when the connection failed or closed.
    Response Fetch(const std::string& target, const std::string& acceptEncoding = "",
                   const std::string& realIp = "") {
        namespace http = boost::beast::http;
        http::request<http::empty_body> request{http::verb::get, target, 11};
        if (!acceptEncoding.empty()) request.set(http::field::accept_encoding, acceptEncoding);
        if (!realIp.empty()) request.set("X-Real-IP", realIp);
        Response response;
        bool complete = false;
        stream_.expires_after(std::chrono::seconds(10));
        http::async_write(stream_, request, [&](boost::beast::error_code ec, std::size_t) {
            if (ec) return;
            http::async_read(stream_, buffer_, response,
                             [&](boost::beast::error_code ec, std::size_t) { complete = !ec; });
        });
        Run();
        if (!complete) response.result(0);
        return response;
    }

    // The reply's status, or 0 when the connection failed or closed.
    int Get(const std::string& target) { return static_cast<int>(Fetch(target).result_int()); }

    // Writes raw bytes and reads one reply: its status, or 0.
    int Raw(const std::string& bytes) {
        namespace http = boost::beast::http;
        Response response;
        int status = 0;
        stream_.expires_after(std::chrono::seconds(10));
        boost::asio::async_write(
            stream_, boost::asio::buffer(bytes), [&](boost::beast::error_code ec, std::size_t) {
                if (ec) return;
                http::async_read(stream_, buffer_, response, [&](boost::beast::error_code ec, std::size_t) {
                    if (!ec) status = static_cast<int>(response.result_int());
                });
            });
        Run();
        return status;
    }

    // True when the server closes the connection within `within`.
    bool ClosedByServer(std::chrono::milliseconds within = std::chrono::seconds(10)) {
        char byte;
        boost::beast::error_code result;
        stream_.expires_after(within);
        stream_.async_read_some(boost::asio::buffer(&byte, 1),
                                [&](boost::beast::error_code ec, std::size_t) { result = ec; });
        Run();
        return result == boost::asio::error::eof || result == boost::asio::error::connection_reset;
    }

private:
    void Run() {
        ioc_.restart();
        ioc_.run();
    }

    boost::asio::io_context ioc_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    boost::beast::error_code error_;
};

// True when the server drops a new connection from `from` unanswered: it
// closes it, or resets it so soon that the connect itself fails.
inline bool DroppedAtOnce(unsigned short port, const std::string& from = "127.0.0.1") {
    try {
        return Connection(port, from).ClosedByServer(std::chrono::seconds(2));
    } catch (const std::runtime_error&) {
        return true;
    }
}

// The status of one request over a new connection; 0 when it was dropped.
inline int StatusOnNewConnection(unsigned short port, const std::string& target,
                                 const std::string& from = "127.0.0.1") {
    try {
        return Connection(port, from).Get(target);
    } catch (const std::runtime_error&) {
        return 0;
    }
}

}  // namespace dorva::tracker::test
