#pragma once
// The window state a started copy of the client shows first. A program
// cannot set the first window state of another one, so the starting copy
// names it in the started copy's environment, and the started copy takes it
// from there (and removes it, so it goes no further than that one start).
// The command line stays as it is: exactly "/n" is update mode.

namespace dorva {

inline constexpr char kStartStateVariable[] = "DORVA_START_STATE";
inline constexpr char kStartMinimised[] = "minimised";

// Reads and removes DORVA_START_STATE: true when it asks for a minimised
// window.
bool TakeStartMinimised();

}  // namespace dorva
