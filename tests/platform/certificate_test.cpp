// The TLS pieces of the platform layer: which reason a list of Qt's errors
// is told as, and the extra trusted certificates of SSL_CERT_FILE and
// SSL_CERT_DIR, read from files the openssl program made.

#include <gtest/gtest.h>

#include <QSet>
#include <QSslConfiguration>
#include <QStringList>
#include <filesystem>
#include <optional>

#include "platform/certificate_refusal_log.h"
#include "platform/extra_certificates.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tls_proxy.h"

namespace dorva {
namespace {

// Each case lists Qt error codes and the single problem ClassifyCertificateErrors must report for
// them; an empty list reports kNone.
TEST(CertificateErrorsTest, TheReasonToMendFirstIsTheOneTold) {
    struct Case {
        QList<QSslError::SslError> errors;
        CertificateProblem told;
    };
    // In the mixed cases revocation ranks lowest: {CertificateRevoked, HostNameMismatch} gives
    // kWrongHost, while {HostNameMismatch, CertificateExpired} gives kExpired.
    const Case cases[] = {
        {{}, CertificateProblem::kNone},
        {{QSslError::SelfSignedCertificate}, CertificateProblem::kSelfSigned},
        {{QSslError::SelfSignedCertificateInChain}, CertificateProblem::kSelfSigned},
        {{QSslError::UnableToGetLocalIssuerCertificate, QSslError::UnableToVerifyFirstCertificate},
         CertificateProblem::kUntrusted},
        {{QSslError::CertificateUntrusted}, CertificateProblem::kUntrusted},
        {{QSslError::CertificateExpired}, CertificateProblem::kExpired},
        {{QSslError::CertificateNotYetValid}, CertificateProblem::kNotYetValid},
        {{QSslError::HostNameMismatch}, CertificateProblem::kWrongHost},
        {{QSslError::CertificateRevoked}, CertificateProblem::kInvalid},
        {{QSslError::CertificateSignatureFailed}, CertificateProblem::kInvalid},
        // Several at once: whom to trust, then when, then for which name.
        {{QSslError::HostNameMismatch, QSslError::CertificateExpired, QSslError::SelfSignedCertificate},
         CertificateProblem::kSelfSigned},
        {{QSslError::HostNameMismatch, QSslError::CertificateExpired}, CertificateProblem::kExpired},
        {{QSslError::CertificateRevoked, QSslError::HostNameMismatch}, CertificateProblem::kWrongHost},
    };
    for (const Case& c : cases) {
        QList<QSslError> errors;
        for (const QSslError::SslError error : c.errors) errors << QSslError(error);
        // The error count is printed on failure so that a failing case can be told apart from the
        // others.
        EXPECT_EQ(ClassifyCertificateErrors(errors), c.told) << errors.size();
    }
}

// SetUp keeps the process-wide default TLS configuration and TearDown puts it back, because
// TrustExtraCertificates changes it and a later test would otherwise start with this test's
// certificates.
class ExtraCertificatesTest : public ::testing::Test {
protected:
    void SetUp() override { original_ = QSslConfiguration::defaultConfiguration(); }
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(*original_); }

    // Hands the file and the colon-separated folder list to ReadExtraCertificates, and collects
    // every line it logs into log for the tests to inspect.
    QList<QSslCertificate> Read(const QString& file, const QString& dirs) {
        return ReadExtraCertificates({file, dirs}, [this](const QString& line) { log << line; });
    }
    QSslCertificate Certificate(const std::string& name) const {
        // fromPath yields a list; value(0) takes its first certificate, or a null certificate if
        // the file held none.
        return QSslCertificate::fromPath(Path(name)).value(0);
    }
    QString Path(const std::string& name) const { return QString::fromStdString(made.File(name)); }
    // A folder of the test holding copies of the named certificates, and
    // whatever else a certificate folder may hold.
    QString FolderWith(const test::TempDir& folder, std::initializer_list<std::string> names) const {
        for (const std::string& name : names) std::filesystem::copy_file(made.File(name), folder.File(name));
        // The extra non-certificate file must be skipped quietly: the first test expects an empty
        // log with these files present.
        test::TempDir::Write(folder.File("README"), "not a certificate\n");
        return QString::fromStdString(folder.Path());
    }

    test::TestCertificates made;
    QStringList log;
    // Filled in SetUp and written back in TearDown.
    std::optional<QSslConfiguration> original_;
};

// The bundle gives ca and good, the first folder ca and expired, the second selfsigned and
// expired: six certificates are read, four of them distinct, so each duplicate must be dropped.
// The empty entry between the two colons must be skipped without a log line.
TEST_F(ExtraCertificatesTest, AFileOfSeveralAndColonSeparatedFoldersAreReadEachCertificateOnce) {
    // A bundle: the authority and a server certificate in one file.
    test::TempDir work;
    test::TempDir::Write(work.File("bundle.pem"), test::TempDir::Read(made.File("ca.pem")) +
                                                      test::TempDir::Read(made.File("good.pem")));
    test::TempDir first, second;
    const QString dirs = FolderWith(first, {"ca.pem", "expired.pem"}) + QStringLiteral("::") +
                         FolderWith(second, {"selfsigned.pem", "expired.pem"});
    const QList<QSslCertificate> read = Read(QString::fromStdString(work.File("bundle.pem")), dirs);
    const QList<QSslCertificate> expected = {Certificate("ca.pem"), Certificate("good.pem"),
                                             Certificate("expired.pem"), Certificate("selfsigned.pem")};
    EXPECT_EQ(read.size(), expected.size());
    for (const QSslCertificate& certificate : expected) EXPECT_TRUE(read.contains(certificate));
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
}

// Each bad source must give an empty result, exactly one log line naming both the reason and the
// path given, a count of zero from TrustExtraCertificates, and an untouched default configuration.
TEST_F(ExtraCertificatesTest, WhatCannotBeReadOrHoldsNothingIsALineInTheLogAndNothingMore) {
    test::TempDir work;
    test::TempDir::Write(work.File("empty.pem"), "");
    test::TempDir::Write(work.File("garbage.pem"), "-----BEGIN CERTIFICATE-----\nnot base64\n");
    // Unlike the folders made by FolderWith, this one stays empty, without even the README.
    test::TempDir emptyFolder;
    struct Case {
        QString file, dirs;
        QString logged;
    };
    const Case cases[] = {
        {QString::fromStdString(work.File("missing.pem")), {}, QStringLiteral("cannot be read")},
        {QString::fromStdString(work.Path()), {}, QStringLiteral("cannot be read")},  // a folder
        {QString::fromStdString(work.File("empty.pem")), {}, QStringLiteral("holds no PEM certificate")},
        {QString::fromStdString(work.File("garbage.pem")), {}, QStringLiteral("holds no PEM certificate")},
        {{}, QString::fromStdString(work.File("missing")), QStringLiteral("cannot be read")},
        {{}, QString::fromStdString(emptyFolder.Path()), QStringLiteral("holds no PEM certificate")},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_TRUE(Read(c.file, c.dirs).isEmpty()) << c.file.toStdString() << c.dirs.toStdString();
        ASSERT_EQ(log.size(), 1) << c.file.toStdString() << c.dirs.toStdString();
        EXPECT_TRUE(log[0].contains(c.logged)) << log[0].toStdString();
        // The log line must name the file when one is given, and otherwise the folder list.
        EXPECT_TRUE(log[0].contains(c.file.isEmpty() ? c.dirs : c.file)) << log[0].toStdString();
        EXPECT_EQ(TrustExtraCertificates({c.file, c.dirs}, [](const QString&) {}), 0);
        EXPECT_EQ(QSslConfiguration::defaultConfiguration(), *original_);
    }
    // Nothing named: nothing said, nothing changed.
    log.clear();
    EXPECT_TRUE(Read({}, {}).isEmpty());
    EXPECT_TRUE(log.isEmpty());
}

// TrustExtraCertificates returns how many certificates it added, here the single authority in
// ca.pem, and logs one line about it.
TEST_F(ExtraCertificatesTest, TheyJoinTheSystemsAuthoritiesInTheDefaultConfiguration) {
    QStringList trustLog;
    EXPECT_EQ(TrustExtraCertificates({Path("ca.pem"), {}}, [&](const QString& line) { trustLog << line; }),
              1);
    EXPECT_EQ(trustLog.size(), 1);
    const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
    EXPECT_TRUE(trusted.contains(Certificate("ca.pem")));
    // Setting the list ends Qt's reading of the system's folders on demand:
    // the system's authorities must be in it, or every public server would
    // become untrusted.
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    for (const QSslCertificate& certificate : system) ASSERT_TRUE(trusted.contains(certificate));
    // The system's folder holds each authority under two names.
    EXPECT_EQ(trusted.size(), QSet<QSslCertificate>(system.cbegin(), system.cend()).size() + 1);
}

}  // namespace
}  // namespace dorva
