#pragma once

#include <string>

namespace oru::tools::CPUInfo {

// Describes processor, core count, memory, operating system and kernel.
// With detailed set, each item goes on its own line; otherwise one line.
std::string GetSystemInfo(bool detailed);

} // namespace oru::tools::CPUInfo
