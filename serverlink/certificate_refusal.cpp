/*
 * Each certificate problem maps to one Czech sentence for the error bar, and every sentence ends
 * by saying the connection was refused. kNone breaks out of the switch and gets the empty string
 * after it.
 */
#include "serverlink/certificate_refusal.h"

namespace dorva {

QString CertificateRefusalText(CertificateProblem problem) {
    switch (problem) {
        case CertificateProblem::kNone:
            break;
        case CertificateProblem::kSelfSigned:
            return QStringLiteral(
                "Certifikát serveru je podepsaný sám sebou a není důvěryhodný, spojení bylo odmítnuto.");
        case CertificateProblem::kUntrusted:
            return QStringLiteral(
                "Certifikát serveru není důvěryhodný (neznámý vydavatel), spojení bylo odmítnuto.");
        case CertificateProblem::kExpired:
            return QStringLiteral("Certifikátu serveru vypršela platnost, spojení bylo odmítnuto.");
        case CertificateProblem::kNotYetValid:
            return QStringLiteral("Certifikát serveru ještě neplatí, spojení bylo odmítnuto.");
        case CertificateProblem::kWrongHost:
            return QStringLiteral(
                "Certifikát serveru je vystaven pro jiné jméno serveru, spojení bylo odmítnuto.");
        case CertificateProblem::kInvalid:
            return QStringLiteral("Certifikát serveru je neplatný, spojení bylo odmítnuto.");
    }
    // A value outside the listed enumerators also ends here and likewise gets an empty text.
    return {};
}

}  // namespace dorva
