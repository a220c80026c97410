/*
 * Builds the client's single comparable version number from three padded parts, and its window
 * caption from the release version constants.
 */
#include "serverlink/client_version.h"

#include "foundations/helpers.h"

namespace dorva {

long long MakeVersionNumber(int major, int minor, int revision) {
    return static_cast<long long>(ToNumber(PadLeft(major, 4) + PadLeft(minor, 4) + PadLeft(revision, 4)));
}

QString ClientCaption() {
    return QStringLiteral("Dorvalky Redure %1.%2.%3")
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(kVersionRevision);
}

}  // namespace dorva
