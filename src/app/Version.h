#pragma once

#include "quorax/BuildInfo.h"

#include <string>

namespace oru::quor {

inline constexpr const char* productWord = "QUORAX v2 m";
// From the project's version in CMakeLists.txt, the one place it is written.
inline constexpr int versionMajor = BuildInfo::versionMajor;
inline constexpr int versionMinor = BuildInfo::versionMinor;
inline constexpr int versionPatch = BuildInfo::versionPatch;

// "QUORAX v2 m0.22.4 <build date> <build time>".
std::string VersionBanner();

} // namespace oru::quor
