#pragma once
// A stand-in program file carrying the version stamp of a given version.

#include <string>

#include "foundations/version_stamp.h"
#include "tests/support/temp_dir.h"

namespace dorva::test {

// `padding` bytes of code-like noise, then the stamp, then more noise.
inline std::string StampedProgram(int major, int minor, int revision, std::size_t padding = 4096) {
    const auto stamp = MakeVersionStamp("HRA", major, minor, revision);
    std::string bytes(padding, '\x90');
    bytes.append(stamp.data(), stamp.size());
    bytes.append(512, '\xc3');
    return bytes;
}

inline std::string WriteStampedProgram(const TempDir& dir, const std::string& name, int major, int minor,
                                       int revision) {
    const std::string path = dir.File(name);
    TempDir::Write(path, StampedProgram(major, minor, revision));
    return path;
}

}  // namespace dorva::test
