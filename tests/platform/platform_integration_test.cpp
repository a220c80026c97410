// The platform pieces against the real thing: Qt's timers and event loop, an
// HTTP exchange with a tiny server on loopback, and the local socket of the
// single-instance check.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "foundations/files.h"
#include "platform/qt_http_transfer.h"
#include "platform/qt_timer.h"
#include "platform/single_instance.h"
#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

using test::WaitFor;

// Answers every request with `head` and `first`, and with `rest` once told to.
class TinyHttpServer {
public:
    // Listens on any free loopback port. Request bytes from every connection go into one buffer;
    // once a full header block has arrived and no client is remembered yet, that socket becomes
    // the client and gets head and first.
    TinyHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request_ += socket->readAll();
                if (!request_.contains("\r\n\r\n") || client_ != nullptr) return;
                client_ = socket;
                socket->write(head_ + first_);
            });
        });
    }

    // Must be called before the request arrives, since the answer is written as soon as the
    // request headers are in.
    void Respond(QByteArray head, QByteArray first, QByteArray rest = {}) {
        head_ = std::move(head);
        first_ = std::move(first);
        rest_ = std::move(rest);
    }
    // Needs a client that has already been answered; the held-back bytes are written and flushed
    // at once.
    void SendRest() {
        client_->write(rest_);
        client_->flush();
    }

    std::string Url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + pathAndQuery;
    }
    // The text up to the first CRLF, such as GET /t HTTP/1.1.
    QByteArray RequestLine() const { return request_.left(request_.indexOf("\r\n")); }

private:
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray request_, head_, first_, rest_;
};

// Collects the body piece by piece: nullopt from GetChunk means nothing yet, so it waits; an empty
// string means the body is over. A wait that times out fails the expectation and returns what was
// gathered so far.
std::string ReadAll(HttpTransfer& transfer, std::size_t max, std::vector<std::size_t>* sizes = nullptr) {
    std::string body;
    for (;;) {
        std::optional<std::string> piece;
        EXPECT_TRUE(WaitFor([&] { return (piece = transfer.GetChunk(max)).has_value(); }));
        if (!piece || piece->empty()) return body;
        if (sizes != nullptr) sizes->push_back(piece->size());
        body += *piece;
    }
}

// The handler disables the timer on its third tick, and the repeated SetEnabled(true) must change
// nothing.
TEST(QtTimerTest, TicksUntilDisabledAndIgnoresARepeatedEnable) {
    QtTimerFactory factory;
    std::unique_ptr<Timer> timer = factory.CreateTimer();
    int ticks = 0;
    timer->onTick = [&] {
        if (++ticks == 3) timer->SetEnabled(false);
    };
    timer->SetInterval(5);
    timer->SetEnabled(true);
    timer->SetEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }));
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 5);
}

TEST(QtHttpTransferTest, AnswerComesAsStatusLineHeadersAndBodyPieces) {
    TinyHttpServer server;
    const std::string body(1000, 'x');
    server.Respond("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nContent-Type: text/plain\r\n\r\n",
                   QByteArray::fromStdString(body));
    QtHttpTransfer transfer;
    // Every byte of the record but the unreserved ones travels percent-encoded
    // and must reach the server exactly so.
    const std::string query = "/tracker.php?REQUEST=" + PercentEncode("<CO>A&B#C+D%E \x9a</CO>");
    ASSERT_TRUE(transfer.Start(server.Url(query)));
    EXPECT_TRUE(transfer.StillExecuting());
    EXPECT_EQ(transfer.State(), kTransferRequesting);

    ASSERT_TRUE(WaitFor([&] { return !transfer.StillExecuting(); }));
    EXPECT_EQ(transfer.State(), kTransferResponse);
    const std::string headers = transfer.Headers();
    EXPECT_EQ(headers.substr(0, headers.find("\r\n")), "HTTP/1.1 200 OK");
    // The field is found even though its name is asked for in a different case.
    EXPECT_EQ(HeaderValue(headers, "Content-length"), "1000");
    EXPECT_EQ(server.RequestLine(), QByteArray::fromStdString("GET " + query + " HTTP/1.1"));

    std::vector<std::size_t> sizes;
    // 1000 bytes taken at most 300 at a time give three full pieces and 100 left over; the empty
    // piece that follows moves the state to closed.
    EXPECT_EQ(ReadAll(transfer, 300, &sizes), body);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{300, 300, 300, 100}));
    EXPECT_EQ(transfer.State(), kTransferClosed);
}

TEST(QtHttpTransferTest, HeadersAndAStalledBodyStillExecuteUntilTheWholeAnswerIsIn) {
    TinyHttpServer server;
    server.Respond("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", "first", "later");
    QtHttpTransfer transfer;
    ASSERT_TRUE(transfer.Start(server.Url("/t")));
    ASSERT_TRUE(WaitFor([&] { return transfer.State() == kTransferResponse; }));
    std::optional<std::string> piece;
    ASSERT_TRUE(WaitFor([&] { return (piece = transfer.GetChunk(512)).has_value(); }));
    EXPECT_EQ(piece, "first");
    // Only 5 of the 10 announced bytes have arrived.
    EXPECT_EQ(transfer.GetChunk(512), std::nullopt);  // more is coming
    // The server holds back the rest: the answer is not in yet.
    EXPECT_FALSE(WaitFor([&] { return !transfer.StillExecuting(); }, 300));

    server.SendRest();
    ASSERT_TRUE(WaitFor([&] { return !transfer.StillExecuting(); }));
    // GetChunk(2) yields at most two bytes, the start of the held-back part.
    EXPECT_EQ(transfer.GetChunk(2), "la");

    transfer.Cancel();
    EXPECT_EQ(transfer.State(), kTransferIdle);
    EXPECT_FALSE(transfer.StillExecuting());
    EXPECT_EQ(transfer.Headers(), "");
    EXPECT_EQ(transfer.GetChunk(512), "");
}

TEST(QtHttpTransferTest, AnErrorStatusIsAnAnswerButNoConnectionIsAFailure) {
    TinyHttpServer server;
    server.Respond("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\n", "gone");
    QtHttpTransfer transfer;
    ASSERT_TRUE(transfer.Start(server.Url("/missing")));
    ASSERT_TRUE(WaitFor([&] { return !transfer.StillExecuting(); }));
    EXPECT_EQ(transfer.Headers().substr(0, 22), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(ReadAll(transfer, 512), "gone");

    // A port that nobody listens on: refused.
    quint16 closedPort = 0;
    {
        // A server opened on a free port and closed at the end of the block leaves a port with
        // nobody listening.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    // Start still succeeds because connecting happens later; the refusal shows only afterwards, as
    // kTransferFailed with no headers and no body.
    ASSERT_TRUE(transfer.Start("http://127.0.0.1:" + std::to_string(closedPort) + "/t"));
    ASSERT_TRUE(WaitFor([&] { return !transfer.StillExecuting(); }));
    EXPECT_EQ(transfer.State(), kTransferFailed);
    EXPECT_EQ(transfer.Headers(), "");
    EXPECT_EQ(transfer.GetChunk(512), "");

    // A string that is not a URL fails at once, and nothing runs.
    EXPECT_FALSE(transfer.Start("no address at all"));
    EXPECT_FALSE(transfer.StillExecuting());
}

TEST(SingleInstanceTest, ASecondCopyInTheSameFolderAsksTheFirstToShowItself) {
    test::TempDir folder;
    const QString path = QString::fromUtf8(folder.Path().c_str());
    SingleInstance first(path);
    // Before Listen nobody answers on the socket, so asking fails.
    EXPECT_FALSE(first.AskRunningCopy(200));
    ASSERT_TRUE(first.Listen());
    int shows = 0;
    QObject::connect(&first, &SingleInstance::ShowRequested, &first, [&] { ++shows; });

    SingleInstance second(path);
    // Both copies use the same folder and get the same socket name; a copy in another folder finds
    // nobody to ask.
    EXPECT_EQ(second.SocketName(), first.SocketName());
    EXPECT_TRUE(second.AskRunningCopy());
    EXPECT_TRUE(WaitFor([&] { return shows == 1; }));

    test::TempDir elsewhere;
    EXPECT_FALSE(SingleInstance(QString::fromUtf8(elsewhere.Path().c_str())).AskRunningCopy(200));
}

}  // namespace
}  // namespace dorva

// Qt's timers, sockets and the waits of these tests need an application object and its event loop,
// so one is made before any test runs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
