// The server on real sockets, in this process: keep-alive, the slow pool,
// the connection cap and the stop.

#include "tracker/http/http_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <future>
#include <mutex>

#include "tests/support/tracker_process.h"
#include "tests/tracker/http/fake_handler.h"

namespace dorva::tracker {
namespace {
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
using namespace std::chrono_literals;

const std::string kPoll = "/tracker.php?REQUEST=%3CCO%3EREFRESH%3C%2FCO%3E";
const std::string kSlow = "/tracker.php?REQUEST=%3CCO%3ESLOW%3C%2FCO%3E";

// Holds slow records until the test lets them go.
class GateHandler : public test::EchoHandler {
public:
    std::string Handle(std::string_view record, const RequestContext& context) override {
        if (broken) throw std::runtime_error("the handler broke");
        if (IsSlow(record)) {
            entered_.set_value();
            if (release_.wait_for(10s) != std::future_status::ready) return "timed out";
        }
        return EchoHandler::Handle(record, context);
    }
    bool WaitEntered() { return enteredFuture_.wait_for(10s) == std::future_status::ready; }
    void Release() { releasePromise_.set_value(); }

    std::atomic<bool> broken = false;

private:
    std::promise<void> entered_;
    std::future<void> enteredFuture_ = entered_.get_future();
    std::promise<void> releasePromise_;
    std::shared_future<void> release_ = releasePromise_.get_future().share();
};

// One client connection kept open across requests, each step bounded in time.
class Connection {
public:
    explicit Connection(unsigned short port) : stream_(ioc_) {
        stream_.expires_after(10s);
        bool connected = false;
        stream_.async_connect({net::ip::make_address("127.0.0.1"), port},
                              [&](beast::error_code ec) { connected = !ec; });
        Run();
        if (!connected) throw std::runtime_error("connect failed");
    }

    // The reply's status, or 0 when the connection failed or closed.
    int Get(const std::string& target) {
        http::request<http::empty_body> request{http::verb::get, target, 11};
        http::response<http::string_body> response;
        int status = 0;
        stream_.expires_after(10s);
        http::async_write(stream_, request, [&](beast::error_code ec, std::size_t) {
            if (ec) return;
            http::async_read(stream_, buffer_, response, [&](beast::error_code ec, std::size_t) {
                if (!ec) status = static_cast<int>(response.result_int());
            });
        });
        Run();
        return status;
    }

    // Writes raw bytes and reads one reply: its status, or 0.
    int Raw(const std::string& bytes) {
        http::response<http::string_body> response;
        int status = 0;
        stream_.expires_after(10s);
        net::async_write(stream_, net::buffer(bytes), [&](beast::error_code ec, std::size_t) {
            if (ec) return;
            http::async_read(stream_, buffer_, response, [&](beast::error_code ec, std::size_t) {
                if (!ec) status = static_cast<int>(response.result_int());
            });
        });
        Run();
        return status;
    }

    // True when the server closes the connection within the deadline.
    bool ClosedByServer() {
        char byte;
        beast::error_code result;
        stream_.expires_after(10s);
        stream_.async_read_some(net::buffer(&byte, 1),
                                [&](beast::error_code ec, std::size_t) { result = ec; });
        Run();
        return result == net::error::eof || result == net::error::connection_reset;
    }

private:
    void Run() {
        ioc_.restart();
        ioc_.run();
    }

    net::io_context ioc_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
};

class HttpServerTest : public ::testing::Test {
protected:
    void Serve(HttpServerOptions options = {}) {
        options.port = 0;
        server_ = std::make_unique<HttpServer>(router_, options, [this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_ += line;
        });
        server_->Start();
    }
    dorva::test::HttpResult Get(const std::string& target) {
        return dorva::test::HttpGet("127.0.0.1", server_->Port(), target);
    }
    std::string Log() {
        std::lock_guard lock(logMutex_);
        return log_;
    }

    GateHandler handler_;
    Router router_{handler_, {}};
    std::mutex logMutex_;
    std::string log_;
    std::unique_ptr<HttpServer> server_;
};

TEST_F(HttpServerTest, KeptAliveConnectionServesRequestAfterRequest) {
    Serve();
    Connection connection(server_->Port());
    EXPECT_EQ(connection.Get(kPoll), 200);
    EXPECT_EQ(connection.Get("/health"), 200);
    EXPECT_EQ(connection.Get("/missing"), 404);
    EXPECT_EQ(handler_.Records(), std::vector<std::string>{"<CO>REFRESH</CO>"});
    EXPECT_EQ(handler_.Peers(), std::vector<std::string>{"127.0.0.1"});
    server_->Stop();
    EXPECT_NE(Log().find(" GET /tracker.php 200 "), std::string::npos);
    EXPECT_NE(Log().find(" GET /missing 404 "), std::string::npos);
}

TEST_F(HttpServerTest, PollsAreAnsweredWhileSlowWorkRuns) {
    HttpServerOptions options;
    options.ioThreads = 1;
    options.slowThreads = 1;
    Serve(options);
    auto slow = std::async(std::launch::async, [&] { return Get(kSlow); });
    ASSERT_TRUE(handler_.WaitEntered());
    EXPECT_EQ(Get(kPoll).body, "<VTD>REFRESH</VTD><SEEN><CO>REFRESH</CO></SEEN>");
    handler_.Release();
    EXPECT_EQ(slow.get().body, "<VTD>SLOW</VTD><SEEN><CO>SLOW</CO></SEEN>");
}

TEST_F(HttpServerTest, FailuresAnsweredWith500AreLoggedWithoutTheRecord) {
    Serve();
    handler_.broken = true;
    EXPECT_EQ(Get(kPoll).status, 500);
    EXPECT_EQ(Get(kSlow).status, 500);
    const std::string log = Log();
    std::size_t lines = 0;
    for (std::size_t at = log.find("the handler broke"); at != std::string::npos;
         at = log.find("the handler broke", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << log;
    EXPECT_EQ(log.find("REFRESH"), std::string::npos) << log;
    EXPECT_EQ(log.find("REQUEST"), std::string::npos) << log;
}

TEST_F(HttpServerTest, ConnectionsOverTheCapAreClosedAtOnce) {
    HttpServerOptions options;
    options.maxConnections = 2;
    Serve(options);
    auto first = std::make_unique<Connection>(server_->Port());
    Connection second(server_->Port());
    ASSERT_EQ(first->Get("/health"), 200);
    ASSERT_EQ(second.Get("/health"), 200);

    Connection third(server_->Port());
    EXPECT_TRUE(third.ClosedByServer());

    // A freed place is taken again once the server has seen the close.
    first.reset();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int status = 0;
    while (status != 200 && std::chrono::steady_clock::now() < deadline) {
        try {
            status = Get("/health").status;
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_EQ(status, 200);
}

TEST_F(HttpServerTest, OverlongTargetsGet414EvenWhileTheClientStillSends) {
    Serve();
    EXPECT_EQ(Get("/x?" + std::string(Router::kMaxTargetLength, 'a')).status, 414);
    // Megabytes more than the header limit: the reply must survive the
    // close, which would reset the connection if unread bytes were left.
    EXPECT_EQ(Get("/x?" + std::string(3'000'000, 'a')).status, 414);
    EXPECT_EQ(Get("/health").status, 200);
}

TEST_F(HttpServerTest, MalformedRequestsAreRefusedWithTheirStatus) {
    Serve();
    struct Case {
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"HELLO\r\n\r\n", 400},
        {"GET /health HTTP/1.1\r\nX-Big: " + std::string(20'000, 'a') + "\r\n\r\n", 431},
        {"GET /health HTTP/1.1\r\nContent-Length: 10000\r\n\r\n" + std::string(10'000, 'a'), 413},
    };
    for (const auto& c : cases) {
        Connection connection(server_->Port());
        EXPECT_EQ(connection.Raw(c.request), c.status) << c.request.substr(0, 20);
        EXPECT_TRUE(connection.ClosedByServer());
    }
}

TEST_F(HttpServerTest, SilentAndStalledConnectionsAreTimedOut) {
    HttpServerOptions options;
    options.idleTimeout = 100ms;
    options.readTimeout = 100ms;
    Serve(options);
    Connection silent(server_->Port());
    EXPECT_TRUE(silent.ClosedByServer());
    Connection stalled(server_->Port());
    EXPECT_EQ(stalled.Raw("GET /health HTTP/1.1\r\nHost: x\r\n"), 0);
}

TEST_F(HttpServerTest, StopClosesIdleConnectionsWithoutWaitingForThem) {
    HttpServerOptions options;
    options.stopGrace = 60s;
    Serve(options);
    Connection idle(server_->Port());
    ASSERT_EQ(idle.Get("/health"), 200);
    const auto started = std::chrono::steady_clock::now();
    server_->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(idle.ClosedByServer());
}

}  // namespace
}  // namespace dorva::tracker
