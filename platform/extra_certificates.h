#pragma once
// Extra trusted certificates for the TLS connections of the whole program,
// named as OpenSSL's programs take them: SSL_CERT_FILE (a PEM file, possibly
// holding several certificates) and SSL_CERT_DIR (folders of PEM files,
// separated by ':'). An operator can so trust a private authority without
// touching the system's store; the system's authorities stay trusted.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <functional>

namespace dorva {

struct ExtraCertificateSources {
    QString file;  // empty: none
    QString dirs;  // empty: none

    static ExtraCertificateSources FromEnvironment();
};

using CertificateLog = std::function<void(const QString& line)>;

// The certificates the sources hold, each once. A source that cannot be read
// or holds no certificate is left out with a line in `log`; a file in a
// folder that is not a certificate is passed over, as OpenSSL does.
QList<QSslCertificate> ReadExtraCertificates(const ExtraCertificateSources& sources,
                                             const CertificateLog& log);

// Adds the sources' certificates to the default TLS configuration, beside the
// system's authorities, and returns how many it added. Without any, the
// configuration is left as it is.
int TrustExtraCertificates(const ExtraCertificateSources& sources, const CertificateLog& log);

}  // namespace dorva
