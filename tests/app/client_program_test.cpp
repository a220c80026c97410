// The built dorva program, from a program folder of its own, ended by a
// termination signal as a desktop session's logout or Ctrl+C ends it: it must
// leave the server as the close of its window does, not vanish.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <csignal>
#include <filesystem>
#include <string>

#include "foundations/db_file.h"
#include "foundations/tag_record.h"
#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"
#include "tests/tracker/integration/tracker_client.h"

namespace dorva {
namespace {

using test::WaitFor;

// A copy of the program in a fresh folder, so that its settings file and its
// single-instance socket are its own.
class ProgramCopy {
public:
    ProgramCopy() {
        std::filesystem::copy_file(DORVA_PROGRAM_PATH, folder.File("dorva"));
        process.setProgram(QString::fromStdString(folder.File("dorva")));
        process.setWorkingDirectory(QString::fromStdString(folder.Path()));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~ProgramCopy() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    void Start(const std::string& serverUrl) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("DORVA_SERVER_URL"), QString::fromStdString(serverUrl));
        process.setProcessEnvironment(environment);
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    void Signal(int signal) const { ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal), 0); }
    bool Ended(int timeoutMs) {
        return WaitFor([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    }
    std::string Setting(const std::string& key) { return DbStore(folder.File("dorva.ddb")).DbRead(key); }

    test::TempDir folder;
    QProcess process;
};

std::string PlayersPresent(test::TrackerClient& observer) {
    observer.SetMarks("   ");  // every list comes, with its count
    return GetTag(observer.Send("REFRESH"), "CNT");
}

TEST(ClientProgramTest, SigtermLeavesTheServerAndSavesTheSettingsAsClosingTheWindowDoes) {
    test::TrackerProcess tracker;
    tracker.Start();
    test::TrackerClient observer(tracker);
    ASSERT_EQ(GetTag(observer.Enter(), "CO"), "OK");
    ASSERT_EQ(PlayersPresent(observer), "1");

    ProgramCopy dorva;
    dorva.Start(tracker.BaseUrl() + "/tracker.php");
    // Entered: the server lists it and the client keeps its guest identity.
    ASSERT_TRUE(WaitFor([&] { return dorva.Setting("GuestData") != ""; }, 20000)) << tracker.Log();
    ASSERT_EQ(PlayersPresent(observer), "2");

    dorva.Signal(SIGTERM);
    ASSERT_TRUE(dorva.Ended(20000));
    EXPECT_EQ(dorva.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dorva.process.exitCode(), 0);
    EXPECT_EQ(PlayersPresent(observer), "1") << "the player is gone at once, not after 90 s";
    EXPECT_NE(dorva.Setting("width"), "");
    EXPECT_EQ(dorva.Setting("TWND"), "0");
}

// A server that reads every request and never answers.
class SilentServer {
public:
    SilentServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { received_ += socket->readAll().toStdString(); });
        });
    }
    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/tracker.php";
    }
    bool Received(const std::string& word) const { return received_.find(word) != std::string::npos; }

private:
    QTcpServer server_;
    std::string received_;
};

TEST(ClientProgramTest, MoreSignalsWhileClosingLetTheDepartureRunItsCourse) {
    SilentServer server;
    ProgramCopy dorva;
    dorva.Start(server.Url());
    ASSERT_TRUE(WaitFor([&] { return server.Received("PRICHOD"); }, 20000));

    // Ctrl+C reaches the whole process group, and the run script then sends
    // SIGTERM; a logout may send SIGHUP and SIGTERM.
    dorva.Signal(SIGINT);
    dorva.Signal(SIGTERM);
    dorva.Signal(SIGHUP);
    ASSERT_TRUE(WaitFor([&] { return server.Received("ODCHOD"); }, 20000));
    EXPECT_EQ(dorva.process.state(), QProcess::Running) << "waits for its farewell to be answered or to fail";
    EXPECT_EQ(dorva.Setting("TWND"), "0");

    ASSERT_TRUE(dorva.Ended(120000));
    EXPECT_EQ(dorva.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dorva.process.exitCode(), 0);
}

}  // namespace
}  // namespace dorva
