// The server on real sockets, in this process: keep-alive, the slow pool,
// the connection cap and the stop.

#include "tracker/http/http_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "tests/support/tracker_process.h"
#include "tests/tracker/http/fake_handler.h"
#include "tests/tracker/http/gunzip.h"
#include "tests/tracker/http/test_connection.h"

namespace dorva::tracker {
namespace {
namespace http = boost::beast::http;
using namespace std::chrono_literals;

// The URL-encoded record is <CO>REFRESH</CO>, and the handler records it in that decoded form.
const std::string kPoll = "/tracker.php?REQUEST=%3CCO%3EREFRESH%3C%2FCO%3E";
// The echo handler counts a record whose CO is SLOW as slow work, so this request goes to the slow
// pool.
const std::string kSlow = "/tracker.php?REQUEST=%3CCO%3ESLOW%3C%2FCO%3E";

// Holds slow records until the test lets them go.
class GateHandler : public test::EchoHandler {
public:
    std::string Handle(std::string_view record, const RequestContext& context) override {
        // Throws before anything is recorded, so a broken handler leaves Records() empty.
        if (broken) throw std::runtime_error("the handler broke");
        if (EchoHandler::IsSlow(record)) {
            // Only the first slow record fulfils the promise; a second set_value on the same
            // promise would throw.
            if (slowStarted++ == 0) entered_.set_value();
            // Blocks until the test calls Release, or answers "timed out" after 10 s so a failing
            // test cannot hang the pool.
            if (release_.wait_for(10s) != std::future_status::ready) return "timed out";
        }
        return EchoHandler::Handle(record, context);
    }
    bool IsSlow(std::string_view record) const override {
        const bool slow = EchoHandler::IsSlow(record);
        // Counts each routing decision, so a test can see a slow record reach the pool's queue
        // before its handling starts.
        if (slow) ++slowRouted;
        return slow;
    }
    bool WaitEntered() { return enteredFuture_.wait_for(10s) == std::future_status::ready; }
    void Release() { releasePromise_.set_value(); }

    std::atomic<bool> broken = false;
    std::atomic<int> slowStarted = 0;         // slow records whose handling began
    mutable std::atomic<int> slowRouted = 0;  // slow records handed to the slow pool

private:
    std::promise<void> entered_;
    std::future<void> enteredFuture_ = entered_.get_future();
    std::promise<void> releasePromise_;
    // A shared_future, so that every slow handler thread can wait on the same release at the same
    // time.
    std::shared_future<void> release_ = releasePromise_.get_future().share();
};

using test::Connection;

// Waits, within bounds, for what another thread brings about.
bool Eventually(const std::function<bool()>& reached) {
    // Polls with yield rather than sleeping, up to 10 s, and returns false if the condition was
    // never reached.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!reached()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

class HttpServerTest : public ::testing::Test {
protected:
    void Serve(HttpServerOptions options = {}, const Router* router = nullptr) {
        // Port 0 makes the system pick a free port, and Port() later reads the one actually bound.
        options.port = 0;
        server_ =
            std::make_unique<HttpServer>(router ? *router : router_, options, [this](std::string_view line) {
                // Server threads call the log sink concurrently, so `log_` is only touched under
                // `logMutex_`.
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
    // Declared after `handler_`, so the handler exists when the router is built from it.
    Router router_{handler_, {}};
    std::mutex logMutex_;
    std::string log_;
    // Declared last so it is destroyed first, stopping the server before the router and handler it
    // uses go away.
    std::unique_ptr<HttpServer> server_;
};

TEST_F(HttpServerTest, KeptAliveConnectionServesRequestAfterRequest) {
    Serve();
    Connection connection(server_->Port());
    EXPECT_EQ(connection.Get(kPoll), 200);
    EXPECT_EQ(connection.Get("/health"), 200);
    EXPECT_EQ(connection.Get("/missing"), 404);
    // /health and /missing are answered without reaching the handler, so only the poll's record
    // appears.
    EXPECT_EQ(handler_.Records(), std::vector<std::string>{"<CO>REFRESH</CO>"});
    EXPECT_EQ(handler_.Peers(), std::vector<std::string>{"127.0.0.1"});
    server_->Stop();
    // The logged target has no query string.
    EXPECT_NE(Log().find(" GET /tracker.php 200 "), std::string::npos);
    EXPECT_NE(Log().find(" GET /missing 404 "), std::string::npos);
}

// Behind a reverse proxy every connection comes from the proxy: only its
// requests may name their client, and only with an address.
TEST_F(HttpServerTest, OnlyATrustedProxyNamesTheClientsAddress) {
    HttpServerOptions options;
    options.trustedProxies = {"127.0.0.1"};
    Serve(options);
    Connection proxy(server_->Port());
    // A valid single address is taken as the client. An empty value, a non-address and a list all
    // fall back to the proxy's own 127.0.0.1.
    for (const std::string named :
         {"203.0.113.9", "2001:db8::7", "", "not an address", "203.0.113.9, 10.0.0.1"})
        EXPECT_EQ(proxy.Fetch(kPoll, "", named).result_int(), 200u) << named;
    Connection other(server_->Port(), "127.0.0.2");
    EXPECT_EQ(other.Fetch(kPoll, "", "203.0.113.9").result_int(), 200u);
    EXPECT_EQ(handler_.Peers(), (std::vector<std::string>{"203.0.113.9", "2001:db8::7", "127.0.0.1",
                                                          "127.0.0.1", "127.0.0.1", "127.0.0.2"}));
}

TEST_F(HttpServerTest, PollsAreAnsweredWhileSlowWorkRuns) {
    HttpServerOptions options;
    // With one I/O thread and one slow thread, the poll can only be answered while the slow record
    // is held if slow work runs outside the I/O thread.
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
    // Both a poll and a slow record must fail with 500, each with exactly one log line and no
    // trace of the record or its query.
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

    // A third connection would go over maxConnections = 2.
    EXPECT_TRUE(test::DroppedAtOnce(server_->Port()));

    // A freed place is taken again once the server has seen the close.
    first.reset();
    // The server notices the close asynchronously, so new connections are retried. Each one may be
    // refused, and so throw, until the count drops.
    EXPECT_TRUE(Eventually([&] {
        try {
            return Get("/health").status == 200;
        } catch (const std::runtime_error&) {
            return false;
        }
    }));
}

TEST_F(HttpServerTest, OneAddressIsHeldToItsShareWhileOthersAreServed) {
    HttpServerOptions options;
    options.maxConnections = 10;
    options.maxConnectionsPerAddress = 2;
    Serve(options);
    auto first = std::make_unique<Connection>(server_->Port());
    Connection second(server_->Port());
    ASSERT_EQ(first->Get("/health"), 200);
    ASSERT_EQ(second.Get("/health"), 200);
    for (int refused = 0; refused < 3; ++refused) EXPECT_TRUE(test::DroppedAtOnce(server_->Port()));
    Connection neighbour(server_->Port(), "127.0.0.2");
    EXPECT_EQ(neighbour.Get("/health"), 200);
    Connection otherNeighbour(server_->Port(), "127.0.0.2");
    EXPECT_EQ(otherNeighbour.Get("/health"), 200);

    // A flood is logged once per address and interval, not per connection.
    const std::string log = Log();
    const std::string line = "refused address connection cap from 127.0.0.1\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    EXPECT_EQ(log.find("127.0.0.2\n"), std::string::npos) << log;

    first.reset();
    EXPECT_TRUE(Eventually([&] { return test::StatusOnNewConnection(server_->Port(), "/health") == 200; }));
}

TEST_F(HttpServerTest, OverlongTargetsGet414EvenWhileTheClientStillSends) {
    Serve();
    // "/x?" plus kMaxTargetLength characters is three longer than the limit, so it gets 414.
    EXPECT_EQ(Get("/x?" + std::string(Router::kMaxTargetLength, 'a')).status, 414);
    // Megabytes more than the header limit: the reply must survive the
    // close, which would reset the connection if unread bytes were left.
    EXPECT_EQ(Get("/x?" + std::string(3'000'000, 'a')).status, 414);
    // A fresh request after the two refusals shows the server still serves.
    EXPECT_EQ(Get("/health").status, 200);
}

TEST_F(HttpServerTest, MalformedRequestsAreRefusedWithTheirStatus) {
    Serve();
    struct Case {
        std::string request;
        int status;
    };
    // The cases are a request line that cannot be parsed (400), a header of 20,000 bytes (431) and
    // a declared body of 10,000 bytes (413). Each must be answered and then closed by the server.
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
    options.firstRequestTimeout = 100ms;
    options.readTimeout = 100ms;
    Serve(options);
    Connection silent(server_->Port());
    EXPECT_TRUE(silent.ClosedByServer());
    Connection stalled(server_->Port());
    // The head never ends with its blank line, so the read timeout closes the connection and no
    // status comes back.
    EXPECT_EQ(stalled.Raw("GET /health HTTP/1.1\r\nHost: x\r\n"), 0);
}

// A connection that never sent a request is held for the first-request
// wait; one that was served waits for its next request for the idle wait.
TEST_F(HttpServerTest, FirstRequestAndKeptAliveWaitsAreApart) {
    struct Case {
        std::chrono::milliseconds firstRequest, idle;
        bool silentClosed, servedClosed;
    };
    // Each case makes one of the two waits short and the other 60 s, so only the matching
    // connection may be closed within a second.
    const Case cases[] = {{100ms, 60s, true, false}, {60s, 100ms, false, true}};
    for (const auto& c : cases) {
        HttpServerOptions options;
        options.firstRequestTimeout = c.firstRequest;
        options.idleTimeout = c.idle;
        Serve(options);
        Connection silent(server_->Port());
        Connection served(server_->Port());
        ASSERT_EQ(served.Get("/health"), 200);
        EXPECT_EQ(silent.ClosedByServer(1s), c.silentClosed) << c.firstRequest.count();
        EXPECT_EQ(served.ClosedByServer(1s), c.servedClosed) << c.idle.count();
        // Stops the server before the next case's Serve replaces it.
        server_.reset();
    }
}

TEST_F(HttpServerTest, StopDropsSlowWorkThatHasNotStarted) {
    HttpServerOptions options;
    options.slowThreads = 1;
    // A 60 s grace, so the test finishing quickly shows the stop does not wait on idle or queued
    // connections.
    options.stopGrace = 60s;
    Serve(options);
    auto running = std::async(std::launch::async, [&] { return Connection(server_->Port()).Get(kSlow); });
    ASSERT_TRUE(handler_.WaitEntered());
    auto queued = std::async(std::launch::async, [&] { return Connection(server_->Port()).Get(kSlow); });
    // Both slow records must have reached the single-thread pool, one running and one queued,
    // before the stop, or the queued one might not exist yet.
    ASSERT_TRUE(Eventually([&] { return handler_.slowRouted == 2; }));
    Connection idle(server_->Port());
    ASSERT_EQ(idle.Get("/health"), 200);

    // Stop blocks until running work is done, so it runs on its own thread while the test releases
    // the held record.
    auto stopped = std::async(std::launch::async, [&] { server_->Stop(); });
    // The idle connection is closed once the stop is under way.
    ASSERT_TRUE(idle.ClosedByServer());
    handler_.Release();
    EXPECT_EQ(running.get(), 200);  // work under way finishes
    EXPECT_EQ(queued.get(), 0);     // queued work is closed unanswered
    EXPECT_EQ(stopped.wait_for(10s), std::future_status::ready);
    // Only one slow record ever began, so the queued one was dropped without being handled.
    EXPECT_EQ(handler_.slowStarted, 1);
}

TEST_F(HttpServerTest, LargeRepliesAreGzippedForClientsThatTakeIt) {
    const std::string package(5000, 'p');
    // 5000 repeated bytes would compress well, which shows the package is left unzipped because of
    // what it is, not because of its size.
    const Router packaged(handler_,
                          SiteContent{UpdatePackage{std::make_shared<const std::string>(package), "ab"}, {}});
    Serve({}, &packaged);
    // The echo repeats the whole record, and these 3000 extra x's with it, so the reply is large
    // and highly compressible.
    const std::string large = "/tracker.php?REQUEST=%3CCO%3EREFRESH%3C%2FCO%3E" + std::string(3000, 'x');
    Connection connection(server_->Port());
    const auto plain = connection.Fetch(large);
    ASSERT_EQ(plain.result_int(), 200u);
    EXPECT_EQ(plain[http::field::content_encoding], "");
    // Vary is sent on the uncompressed reply too, so a cache keeps the two forms apart.
    EXPECT_EQ(plain[http::field::vary], "Accept-Encoding");

    const auto gzipped = connection.Fetch(large, "gzip, deflate");
    ASSERT_EQ(gzipped.result_int(), 200u);
    EXPECT_EQ(gzipped[http::field::content_encoding], "gzip");
    EXPECT_EQ(gzipped[http::field::vary], "Accept-Encoding");
    EXPECT_EQ(gzipped[http::field::content_type], "text/plain; charset=windows-1250");
    EXPECT_LT(gzipped.body().size(), plain.body().size() / 4);
    EXPECT_EQ(test::Gunzip(gzipped.body()), plain.body());

    // Small replies gain nothing; the signed package goes out as it is.
    EXPECT_EQ(connection.Fetch("/health", "gzip")[http::field::content_encoding], "");
    const auto update = connection.Fetch("/update.exe", "gzip, deflate");
    EXPECT_EQ(update[http::field::content_encoding], "");
    EXPECT_EQ(update.body(), package);
}

TEST_F(HttpServerTest, StopClosesIdleConnectionsWithoutWaitingForThem) {
    HttpServerOptions options;
    options.stopGrace = 60s;
    Serve(options);
    Connection idle(server_->Port());
    ASSERT_EQ(idle.Get("/health"), 200);
    const auto started = std::chrono::steady_clock::now();
    server_->Stop();
    // Far below the 60 s grace, so the stop did not wait for the idle connection.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(idle.ClosedByServer());
}

}  // namespace
}  // namespace dorva::tracker
