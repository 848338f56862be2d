#pragma once

#include <string>

namespace oru::quor {

inline constexpr const char* productWord = "QUORAX v2 m";
inline constexpr int versionMajor = 0;
inline constexpr int versionMinor = 22;
inline constexpr int versionPatch = 4;

// "QUORAX v2 m0.22.4 <build date> <build time>".
std::string VersionBanner();

} // namespace oru::quor
