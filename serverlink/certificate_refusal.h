#pragma once
// What the user is told when the server's certificate was refused: what was
// refused and why, in the error bar's words. The details (the TLS library's
// own texts, the certificate's subject and issuer) go to the log instead.

#include <QString>

#include "platform/http_transfer.h"

namespace dorva {

// The text for a refused certificate; empty for CertificateProblem::kNone.
QString CertificateRefusalText(CertificateProblem problem);

}  // namespace dorva
