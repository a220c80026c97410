#pragma once
// Reading a TLS refusal: which of the user's reasons it is, and the line the
// log keeps of it for whoever mends the server.

#include <QList>
#include <QSslError>
#include <QString>

#include "platform/http_transfer.h"

namespace dorva {

// The reason the user is told. A certificate can fail several checks at once
// (a self-signed one made for another host); the one named first is the one
// to mend first: whom to trust, then when, then for which name.
CertificateProblem ClassifyCertificateErrors(const QList<QSslError>& errors);

// "TLS: certificate of HOST refused: TEXTS; subject: ...; issuer: ...;
// names: ...; valid FROM to TO", with the TLS library's own error texts.
QString CertificateRefusalLogLine(const QString& host, const QList<QSslError>& errors);

}  // namespace dorva
