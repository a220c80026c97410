#pragma once
// The client's own version: the window caption, the entry request's "V1" to
// "V3", and the one number that the server's "NVR" is compared with.

#include <QString>

#include "foundations/release_version.h"

namespace dorva {

// Each part padded to 4 digits and joined: 2.4.3 → 200040003.
long long MakeVersionNumber(int major, int minor, int revision);

// "Dorvalky Redure 2.4.3".
QString ClientCaption();

}  // namespace dorva
