#pragma once

#include <string>

namespace oru::quor {

// Full path of an asset: the asset folder of the running executable (see
// AssetFolder), "/", then the relative name. When the executable's path cannot
// be found: "/assets/" plus the name.
std::string GetAssetPath(std::string relativeName);

// The folder part of an executable path: everything before the last '/',
// or the whole text when it has none.
std::string ExecutableFolder(const std::string& executablePath);

// The folder of the running executable; empty when the system does not say.
std::string RunningExecutableFolder();

// True when an "assets" folder lies beside the executable: a build, or a game
// copied with its assets, rather than an installed one.
bool AssetsBesideExecutable(const std::string& executableFolder);

// Where a game whose executable lies in executableFolder reads its assets:
// "assets" beside it first, then the installed place (reached from the
// executable's folder, as the install layout puts it). When neither exists, the
// folder beside the executable, so messages name the place a build uses.
std::string AssetFolder(const std::string& executableFolder);

} // namespace oru::quor
