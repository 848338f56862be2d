#pragma once

#include <string>

namespace oru::quor {

// Full path of an asset: the executable's folder, "/assets/", then the relative
// name. When the executable's path cannot be found: "/assets/" plus the name.
std::string GetAssetPath(std::string relativeName);

// The folder part of an executable path: everything before the last '/',
// or the whole text when it has none.
std::string ExecutableFolder(const std::string& executablePath);

} // namespace oru::quor
