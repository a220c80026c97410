// The stamp other programs read to learn which version of dorva is installed.

#include "foundations/version_stamp.h"
#include "foundations/release_version.h"

namespace {

[[gnu::used]] constexpr auto kStamp = dorva::MakeVersionStamp(dorva::kClientProgramId, dorva::kVersionMajor,
                                                              dorva::kVersionMinor, dorva::kVersionRevision);

}  // namespace
