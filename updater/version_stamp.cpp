// The stamp other programs read to learn which version of the updater is
// installed.

#include "foundations/version_stamp.h"
#include "foundations/release_version.h"

namespace {

[[gnu::used]] constexpr auto kStamp = dorva::MakeVersionStamp(dorva::kUpdaterProgramId, dorva::kVersionMajor,
                                                              dorva::kVersionMinor, dorva::kVersionRevision);

}  // namespace
