#pragma once
// The version of this release, shared by every program of it: the client's
// caption and entry request, and the version stamp of each executable.

namespace dorva {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 4;
inline constexpr int kVersionRevision = 3;

// The identifiers of our programs among the maker's programs.
inline constexpr char kClientProgramId[] = "DORVALKY_ONLINE";
inline constexpr char kUpdaterProgramId[] = "DORVALKY_UPDATER";

}  // namespace dorva
