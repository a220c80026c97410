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

    void Respond(QByteArray head, QByteArray first, QByteArray rest = {}) {
        head_ = std::move(head);
        first_ = std::move(first);
        rest_ = std::move(rest);
    }
    void SendRest() {
        client_->write(rest_);
        client_->flush();
    }

    std::string Url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + pathAndQuery;
    }
    QByteArray RequestLine() const { return request_.left(request_.indexOf("\r\n")); }

private:
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray request_, head_, first_, rest_;
};

std::string ReadAll(HttpTransfer& transfer, std::size_t max, std::vector<std::size_t>* sizes = nullptr) {
    std::string body;
    for (;;) {
        std::optional<std::string> piece;
        EXPECT_TRUE(WaitFor([&] { return (piece = transfer.getChunk(max)).has_value(); }));
        if (!piece || piece->empty()) return body;
        if (sizes != nullptr) sizes->push_back(piece->size());
        body += *piece;
    }
}

TEST(QtTimerTest, TicksUntilDisabledAndIgnoresARepeatedEnable) {
    QtTimerFactory factory;
    std::unique_ptr<Timer> timer = factory.createTimer();
    int ticks = 0;
    timer->onTick = [&] {
        if (++ticks == 3) timer->setEnabled(false);
    };
    timer->setInterval(5);
    timer->setEnabled(true);
    timer->setEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }));
    EXPECT_FALSE(timer->enabled());
    EXPECT_EQ(timer->interval(), 5);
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
    ASSERT_TRUE(transfer.start(server.Url(query)));
    EXPECT_TRUE(transfer.stillExecuting());
    EXPECT_EQ(transfer.state(), kTransferRequesting);

    ASSERT_TRUE(WaitFor([&] { return !transfer.stillExecuting(); }));
    EXPECT_EQ(transfer.state(), kTransferResponse);
    const std::string headers = transfer.headers();
    EXPECT_EQ(headers.substr(0, headers.find("\r\n")), "HTTP/1.1 200 OK");
    EXPECT_EQ(HeaderValue(headers, "Content-length"), "1000");
    EXPECT_EQ(server.RequestLine(), QByteArray::fromStdString("GET " + query + " HTTP/1.1"));

    std::vector<std::size_t> sizes;
    EXPECT_EQ(ReadAll(transfer, 300, &sizes), body);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{300, 300, 300, 100}));
    EXPECT_EQ(transfer.state(), kTransferClosed);
}

TEST(QtHttpTransferTest, HeadersAndAStalledBodyStillExecuteUntilTheWholeAnswerIsIn) {
    TinyHttpServer server;
    server.Respond("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", "first", "later");
    QtHttpTransfer transfer;
    ASSERT_TRUE(transfer.start(server.Url("/t")));
    ASSERT_TRUE(WaitFor([&] { return transfer.state() == kTransferResponse; }));
    std::optional<std::string> piece;
    ASSERT_TRUE(WaitFor([&] { return (piece = transfer.getChunk(512)).has_value(); }));
    EXPECT_EQ(piece, "first");
    EXPECT_EQ(transfer.getChunk(512), std::nullopt);  // more is coming
    // The server holds back the rest: the answer is not in yet.
    EXPECT_FALSE(WaitFor([&] { return !transfer.stillExecuting(); }, 300));

    server.SendRest();
    ASSERT_TRUE(WaitFor([&] { return !transfer.stillExecuting(); }));
    EXPECT_EQ(transfer.getChunk(2), "la");

    transfer.cancel();
    EXPECT_EQ(transfer.state(), kTransferIdle);
    EXPECT_FALSE(transfer.stillExecuting());
    EXPECT_EQ(transfer.headers(), "");
    EXPECT_EQ(transfer.getChunk(512), "");
}

TEST(QtHttpTransferTest, AnErrorStatusIsAnAnswerButNoConnectionIsAFailure) {
    TinyHttpServer server;
    server.Respond("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\n", "gone");
    QtHttpTransfer transfer;
    ASSERT_TRUE(transfer.start(server.Url("/missing")));
    ASSERT_TRUE(WaitFor([&] { return !transfer.stillExecuting(); }));
    EXPECT_EQ(transfer.headers().substr(0, 22), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(ReadAll(transfer, 512), "gone");

    // A port that nobody listens on: refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    ASSERT_TRUE(transfer.start("http://127.0.0.1:" + std::to_string(closedPort) + "/t"));
    ASSERT_TRUE(WaitFor([&] { return !transfer.stillExecuting(); }));
    EXPECT_EQ(transfer.state(), kTransferFailed);
    EXPECT_EQ(transfer.headers(), "");
    EXPECT_EQ(transfer.getChunk(512), "");

    EXPECT_FALSE(transfer.start("no address at all"));
    EXPECT_FALSE(transfer.stillExecuting());
}

TEST(SingleInstanceTest, ASecondCopyInTheSameFolderAsksTheFirstToShowItself) {
    test::TempDir folder;
    const QString path = QString::fromUtf8(folder.path().c_str());
    SingleInstance first(path);
    EXPECT_FALSE(first.AskRunningCopy(200));
    ASSERT_TRUE(first.Listen());
    int shows = 0;
    QObject::connect(&first, &SingleInstance::showRequested, &first, [&] { ++shows; });

    SingleInstance second(path);
    EXPECT_EQ(second.socketName(), first.socketName());
    EXPECT_TRUE(second.AskRunningCopy());
    EXPECT_TRUE(WaitFor([&] { return shows == 1; }));

    test::TempDir elsewhere;
    EXPECT_FALSE(SingleInstance(QString::fromUtf8(elsewhere.path().c_str())).AskRunningCopy(200));
}

}  // namespace
}  // namespace dorva

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
