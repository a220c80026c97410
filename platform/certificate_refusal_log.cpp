/*
 * Turns the QSslError list that a refused handshake reports into two things: one
 * CertificateProblem for the user, and one log line with the errors' texts and the details of the
 * certificate they name. ProblemOf maps each Qt error to a problem. ClassifyCertificateErrors then
 * checks the problems in a fixed order and keeps the first one present, so the answer does not
 * depend on the order in which Qt lists the errors. The log line is built separately from the same
 * list.
 */
#include "platform/certificate_refusal_log.h"

#include <QSslCertificate>
#include <QStringList>
#include <algorithm>
#include <array>

namespace dorva {

namespace {

CertificateProblem ProblemOf(QSslError::SslError error) {
    switch (error) {
        case QSslError::NoError:
            return CertificateProblem::kNone;
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
            return CertificateProblem::kSelfSigned;
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::CertificateRejected:
        case QSslError::InvalidCaCertificate:
            return CertificateProblem::kUntrusted;
        case QSslError::CertificateExpired:
            return CertificateProblem::kExpired;
        case QSslError::CertificateNotYetValid:
            return CertificateProblem::kNotYetValid;
        case QSslError::HostNameMismatch:
            return CertificateProblem::kWrongHost;
        // Every other error, including revoked, damaged or wrong-purpose certificates, falls into
        // kInvalid.
        default:
            return CertificateProblem::kInvalid;
    }
}

QString DistinguishedName(const QSslCertificate& certificate, bool subject) {
    QStringList parts;
    const QList<QByteArray> attributes =
        subject ? certificate.subjectInfoAttributes() : certificate.issuerInfoAttributes();
    for (const QByteArray& attribute : attributes) {
        const QStringList values =
            subject ? certificate.subjectInfo(attribute) : certificate.issuerInfo(attribute);
        for (const QString& value : values)
            parts << QString::fromLatin1(attribute) + QLatin1Char('=') + value;
    }
    return parts.join(QStringLiteral(", "));
}

QString AlternativeNames(const QSslCertificate& certificate) {
    QStringList names;
    const auto all = certificate.subjectAlternativeNames();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const QString kind = it.key() == QSsl::IpAddressEntry ? QStringLiteral("IP:")
                             : it.key() == QSsl::DnsEntry     ? QStringLiteral("DNS:")
                                                              : QStringLiteral("email:");
        names << kind + it.value();
    }
    return names.join(QLatin1Char(' '));
}

}  // namespace

CertificateProblem ClassifyCertificateErrors(const QList<QSslError>& errors) {
    constexpr std::array kOrder = {CertificateProblem::kSelfSigned, CertificateProblem::kUntrusted,
                                   CertificateProblem::kExpired,    CertificateProblem::kNotYetValid,
                                   CertificateProblem::kWrongHost,  CertificateProblem::kInvalid};
    // Errors [HostNameMismatch, SelfSignedCertificate] give kSelfSigned, because self-signed comes
    // first in kOrder. An empty list, or one holding only NoError, gives kNone.
    for (const CertificateProblem problem : kOrder) {
        const bool found = std::any_of(errors.cbegin(), errors.cend(),
                                       [&](const QSslError& e) { return ProblemOf(e.error()) == problem; });
        if (found) return problem;
    }
    return CertificateProblem::kNone;
}

QString CertificateRefusalLogLine(const QString& host, const QList<QSslError>& errors) {
    QStringList texts;
    QSslCertificate certificate;
    for (const QSslError& error : errors) {
        texts << error.errorString();
        // The details come from the first error that carries a non-null certificate. Later
        // certificates are not used, but every error's text is still collected.
        if (certificate.isNull()) certificate = error.certificate();
    }
    QString line =
        QStringLiteral("TLS: certificate of %1 refused: %2").arg(host, texts.join(QStringLiteral("; ")));
    // With no certificate, the line ends after the error texts.
    if (certificate.isNull()) return line;
    // Both dates are converted to UTC before formatting, which matches the literal UTC suffix in
    // the format.
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss 'UTC'");
    return line + QStringLiteral("; subject: %1; issuer: %2; names: %3; valid %4 to %5")
                      .arg(DistinguishedName(certificate, true), DistinguishedName(certificate, false),
                           AlternativeNames(certificate),
                           certificate.effectiveDate().toUTC().toString(format),
                           certificate.expiryDate().toUTC().toString(format));
}

}  // namespace dorva
