/*
 * Collects PEM certificates from an optional file and from colon-separated folders, logging each
 * source that yields nothing, and installs them in the process-wide default QSslConfiguration
 * beside the authorities already trusted. UniqueCertificates keeps the order in which certificates
 * were first seen while dropping nulls and duplicates, so a certificate named in both sources, or
 * one already trusted, counts once. Because only the default configuration changes, the extra
 * authorities apply to connections set up after TrustExtraCertificates runs.
 */
#include "platform/extra_certificates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSslConfiguration>
#include <optional>

namespace dorva {

namespace {

// The PEM certificates of one file; nullopt when it cannot be read.
std::optional<QList<QSslCertificate>> ReadPemFile(const QString& path) {
    QFile file(path);
    // A path that names a folder, or nothing at all, is treated like an unreadable file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Content without PEM certificates gives an empty list rather than nullopt, and the callers
    // tell the two cases apart.
    return QSslCertificate::fromData(file.readAll(), QSsl::Pem);
}

class UniqueCertificates {
public:
    void Add(const QList<QSslCertificate>& certificates) {
        for (const QSslCertificate& certificate : certificates) {
            // Null entries are dropped, and a repeated certificate keeps its first position.
            if (certificate.isNull() || seen_.contains(certificate)) continue;
            seen_.insert(certificate);
            list_ << certificate;
        }
    }
    const QList<QSslCertificate>& List() const { return list_; }

private:
    QSet<QSslCertificate> seen_;
    QList<QSslCertificate> list_;
};

}  // namespace

ExtraCertificateSources ExtraCertificateSources::FromEnvironment() {
    return {qEnvironmentVariable("SSL_CERT_FILE"), qEnvironmentVariable("SSL_CERT_DIR")};
}

QList<QSslCertificate> ReadExtraCertificates(const ExtraCertificateSources& sources,
                                             const CertificateLog& log) {
    UniqueCertificates found;
    if (!sources.file.isEmpty()) {
        const auto certificates = ReadPemFile(sources.file);
        if (!certificates)
            log(QStringLiteral("SSL_CERT_FILE %1 cannot be read; no certificate taken from it")
                    .arg(sources.file));
        else if (certificates->isEmpty())
            log(QStringLiteral("SSL_CERT_FILE %1 holds no PEM certificate").arg(sources.file));
        else
            found.Add(*certificates);
    }
    // Empty pieces are skipped: "/a::/b:" yields only /a and /b.
    for (const QString& folder : sources.dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QDir dir(folder);
        if (!dir.exists() || !dir.isReadable()) {
            log(QStringLiteral("SSL_CERT_DIR folder %1 cannot be read; no certificate taken from it")
                    .arg(folder));
            continue;
        }
        QList<QSslCertificate> inFolder;
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
            // An unreadable file inside a folder is skipped without a log line; only a folder that
            // yields nothing at all is logged.
            if (const auto certificates = ReadPemFile(entry.filePath())) inFolder << *certificates;
        }
        if (inFolder.isEmpty())
            log(QStringLiteral("SSL_CERT_DIR folder %1 holds no PEM certificate").arg(folder));
        found.Add(inFolder);
    }
    return found.List();
}

int TrustExtraCertificates(const ExtraCertificateSources& sources, const CertificateLog& log) {
    const QList<QSslCertificate> extra = ReadExtraCertificates(sources, log);
    // Returning here leaves the CA list unset, so Qt keeps loading the system's authorities on
    // demand.
    if (extra.isEmpty()) return 0;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Qt reads the system's authorities on demand only while the list is
    // left alone; once it is set, they must be in it.
    UniqueCertificates trusted;
    trusted.Add(configuration.caCertificates());
    trusted.Add(QSslConfiguration::systemCaCertificates());
    // Counting from after the existing authorities makes the result only the certificates not
    // trusted already: three extras, one of them already a system authority, give 2.
    const qsizetype before = trusted.List().size();
    trusted.Add(extra);
    configuration.setCaCertificates(trusted.List());
    QSslConfiguration::setDefaultConfiguration(configuration);
    const int added = static_cast<int>(trusted.List().size() - before);
    log(QStringLiteral("trusting %1 extra certificate(s) from SSL_CERT_FILE/SSL_CERT_DIR").arg(added));
    return added;
}

}  // namespace dorva
