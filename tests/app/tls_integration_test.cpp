// The real client through a TLS proxy: nginx with certificates the test
// made, in front of the real tracker. A certificate of the test's own
// authority is taken only when SSL_CERT_FILE names that authority, and each
// bad certificate is told as what it is, with the details in the log.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QSslConfiguration>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "app/client.h"
#include "game/game_state.h"
#include "platform/extra_certificates.h"
#include "serverlink/certificate_refusal.h"
#include "tests/app/game_clients.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/qt_wait.h"
#include "tests/support/real_client.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tls_proxy.h"
#include "tests/support/tracker_process.h"

namespace dorva {
namespace {

using test::WaitFor;

// What the program writes to its log meanwhile, kept for the test.
class LogCapture {
public:
    // Points the shared lines_ at this capture's own list before installing Handle, so a message
    // that arrives as soon as the handler is in place already has somewhere to go. The handler it
    // replaces is kept for the destructor. Because lines_ is shared by every instance, captures
    // must not overlap: a second one would take over the messages, and the first one's destructor
    // would end capturing for both.
    LogCapture() {
        lines_ = &captured_;
        previous_ = qInstallMessageHandler(&LogCapture::Handle);
    }
    // Puts the previous handler back first and only then clears lines_, so no message is written
    // into captured_ while it is being destroyed.
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        lines_ = nullptr;
    }
    // Copying is refused because the shared pointer refers to this object's captured_, and a
    // copy's destructor would restore the handler a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Joins every captured message with newlines, so a test can search or count across messages
    // with contains and count.
    QString All() const { return captured_.join(QLatin1Char('\n')); }

private:
    // Keeps only the text and ignores the message type and context. Nothing is passed on to
    // previous_, so while a capture is live the program's log goes only into the list.
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (lines_ != nullptr) lines_->append(message);
    }
    // qInstallMessageHandler takes a plain function with no user data, so Handle can reach the
    // list only through this static.
    static inline QStringList* lines_ = nullptr;
    QStringList captured_;
    QtMessageHandler previous_ = nullptr;
};

// The certificates, the tracker and the proxy are built once for the whole suite and shared by
// every test. Each test gets its own program folder, and afterwards the default SSL configuration
// and SSL_CERT_FILE are put back, so trust granted in one test never carries into the next.
class TlsIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without nginx nothing is built and proxy_ stays null, and SetUp then skips every test in
        // the suite.
        if (test::NginxProgramPath().empty()) return;
        certificates_ = new test::TestCertificates;
        tracker_ = new test::TrackerProcess;
        tracker_->Start();
        // One proxy serves the four named certificates, each one reached through BaseUrl(name),
        // and all of them forward to the same tracker port.
        proxy_ = new test::TlsProxy(*certificates_, {"good", "expired", "wronghost", "selfsigned"},
                                    tracker_->Port());
    }
    // Deletes in the reverse order of creation, so the proxy goes before the tracker it forwards
    // to. Deleting null is harmless when the suite was skipped.
    static void TearDownTestSuite() {
        delete proxy_;
        delete tracker_;
        delete certificates_;
        proxy_ = nullptr;
        tracker_ = nullptr;
        certificates_ = nullptr;
    }
    void SetUp() override {
        if (proxy_ == nullptr)
            GTEST_SKIP() << "nginx is not installed (scripts/setup installs it): the TLS tests cannot run";
        // A snapshot taken before the test runs, so TearDown can undo any change the test makes to
        // the process-wide default.
        original_ = QSslConfiguration::defaultConfiguration();
    }
    void TearDown() override {
        // original_ is empty only when SetUp skipped the test before saving it. The variable is
        // cleared in every case.
        if (original_) QSslConfiguration::setDefaultConfiguration(*original_);
        ::unsetenv("SSL_CERT_FILE");
    }

    // As the program starts: the extra certificates of the environment first.
    static void TrustThroughSslCertFile(const std::string& certificate) {
        ::setenv("SSL_CERT_FILE", certificates_->File(certificate).c_str(), 1);
        // SSL_CERT_FILE is set before the environment is read, so FromEnvironment sees it. Exactly
        // one certificate is expected from the file, and the log callback throws its messages
        // away.
        ASSERT_EQ(TrustExtraCertificates(ExtraCertificateSources::FromEnvironment(), [](const QString&) {}),
                  1);
    }
    std::unique_ptr<Client> StartClient(const std::string& certificate) {
        return StartClientIn(certificate, folder_);
    }
    // Gives a second client a folder of its own, as the two-player test needs. StartClient always
    // uses the fixture's folder_.
    std::unique_ptr<Client> StartClientIn(const std::string& certificate, const test::TempDir& folder) {
        ClientOptions options = test::RealClientOptions(*tracker_, folder);
        // Everything else comes from RealClientOptions; only the server address is pointed at the
        // proxy endpoint for the named certificate instead of at the tracker itself.
        options.serverUrl = proxy_->BaseUrl(certificate) + "/tracker.php";
        auto client = std::make_unique<Client>(std::move(options));
        // Starts with an empty argument list and returns at once; the caller does the waiting.
        client->Start({});
        return client;
    }
    // Used both as the condition to wait for and as the failure message, so a timeout shows what
    // the bar actually said.
    static QString ErrorBarText(Client& client) {
        return frmHProbe(client.Window()).Widgets().lblError->text();
    }

    static inline test::TestCertificates* certificates_ = nullptr;
    static inline test::TrackerProcess* tracker_ = nullptr;
    static inline test::TlsProxy* proxy_ = nullptr;
    test::TempDir folder_;
    std::optional<QSslConfiguration> original_;
};

TEST_F(TlsIntegrationTest, TheTestAuthorityIsRefusedUntilSslCertFileNamesIt) {
    {
        // The capture and the first client both live in this block, so the handler is restored and
        // the refused client is gone before any trust is granted.
        LogCapture log;
        auto client = StartClient("good");
        // The expected text comes from CertificateRefusalText itself, so the check follows
        // whatever wording that function gives for kUntrusted.
        const QString untrusted = CertificateRefusalText(CertificateProblem::kUntrusted);
        ASSERT_TRUE(WaitFor([&] { return ErrorBarText(*client) == untrusted; }, 10000))
            << ErrorBarText(*client).toStdString();
        EXPECT_FALSE(test::Entered(*client));
        // The log names the address, Qt's own reason, whose certificate and
        // who issued it.
        const QString logged = log.All();
        // Once, though both attempts were refused.
        EXPECT_EQ(logged.count(QStringLiteral("TLS: certificate of")), 1) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("TLS: certificate of 127.0.0.1:")))
            << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("subject: CN=good, O=dorva test;")))
            << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("issuer: CN=dorva test CA, O=dorva test;")))
            << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("names: DNS:localhost IP:127.0.0.1;")))
            << logged.toStdString();
    }
    // The very same "good" certificate is accepted once the test authority is named through the
    // environment.
    TrustThroughSslCertFile("ca.pem");
    auto client = StartClient("good");
    ASSERT_TRUE(WaitFor([&] { return test::Entered(*client); }, 15000))
        << ErrorBarText(*client).toStdString();
    // rfind with position 0 is a starts-with test: the user name must begin with "guest_".
    EXPECT_EQ(client->Session().GetUserName().rfind("guest_", 0), 0u);
}

// A whole game's traffic through the proxy: entry, the new game, seats,
// the agreement and a move seen on the other side.
TEST_F(TlsIntegrationTest, TwoPlayersPlayThroughTheProxy) {
    TrustThroughSslCertFile("ca.pem");
    test::TempDir otherFolder;
    auto eva = StartClient("good");
    // The second client needs its own folder; the first one uses the fixture's.
    auto jan = StartClientIn("good", otherFolder);
    for (Client* client : {eva.get(), jan.get()})
        ASSERT_TRUE(WaitFor([&] { return test::Entered(*client); }, test::kEntryWait));
    ASSERT_TRUE(test::StartGame(*eva, *jan, QStringLiteral("Pres TLS")));
    test::Play(*eva, {20, 10});
    // The move appears as kNought on the other client's board, which shows the game's traffic
    // reaching both players through the proxy.
    EXPECT_TRUE(WaitFor([&] { return test::GameOf(*jan)->Logic().Board().FieldStatus(20, 10) == kNought; },
                        test::kTurnWait));
}

TEST_F(TlsIntegrationTest, ASelfSignedCertificateNamedInSslCertFileIsTrustedItself) {
    // No authority is involved here: naming the self-signed certificate directly is enough for it
    // to be trusted.
    TrustThroughSslCertFile("selfsigned.pem");
    auto client = StartClient("selfsigned");
    EXPECT_TRUE(WaitFor([&] { return test::Entered(*client); }, 15000))
        << ErrorBarText(*client).toStdString();
}

TEST_F(TlsIntegrationTest, EachBadCertificateIsToldAsWhatItIs) {
    // With the authority trusted, each certificate below fails only on its own problem.
    TrustThroughSslCertFile("ca.pem");
    struct Case {
        std::string certificate;
        CertificateProblem problem;
        QString inLog;  // Qt's text for the reason
    };
    const Case cases[] = {
        {"expired", CertificateProblem::kExpired, QStringLiteral("expired")},
        {"wronghost", CertificateProblem::kWrongHost, QStringLiteral("host name did not match")},
        {"selfsigned", CertificateProblem::kSelfSigned, QStringLiteral("self-signed")},
    };
    // A fresh capture each time round, so the log searched holds only that client's messages. The
    // client is destroyed before its capture at the end of each pass.
    for (const Case& c : cases) {
        LogCapture log;
        auto client = StartClient(c.certificate);
        const QString told = CertificateRefusalText(c.problem);
        EXPECT_TRUE(WaitFor([&] { return ErrorBarText(*client) == told; }, 10000))
            << c.certificate << ": " << ErrorBarText(*client).toStdString();
        EXPECT_FALSE(test::Entered(*client)) << c.certificate;
        // The comparison ignores case, so the reason matches however Qt capitalises it.
        EXPECT_TRUE(log.All().contains(c.inLog, Qt::CaseInsensitive))
            << c.certificate << ": " << log.All().toStdString();
    }
}

}  // namespace
}  // namespace dorva
