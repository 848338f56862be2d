/*
 * Finds the assets folder from the location of the running executable and builds full asset paths.
 * GetAssetPath reads the executable's folder, and AssetFolder prefers an assets folder beside it
 * to the installed one. Nothing is cached, so each call looks at the file system again.
 */
#include "tools/AssetPath.h"

#include "quorax/BuildInfo.h"

#include <climits>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace oru::quor {

namespace {

bool IsFolder(const std::filesystem::path& path)
{
    // With an error code, a missing or unreadable path gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

std::string ExecutableFolder(const std::string& executablePath)
{
    const auto slash = executablePath.rfind('/');
    // "/opt/bin/app" gives "/opt/bin", and "/app" gives an empty string.
    return slash == std::string::npos ? executablePath : executablePath.substr(0, slash);
}

std::string RunningExecutableFolder()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // A truncated result would point into the wrong folder; treat it as unknown.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) {
        return std::string();
    }
    return ExecutableFolder(std::string(buffer, static_cast<size_t>(length)));
}

bool AssetsBesideExecutable(const std::string& executableFolder)
{
    return IsFolder(std::filesystem::path(executableFolder) / "assets");
}

std::string AssetFolder(const std::string& executableFolder)
{
    const std::string beside = executableFolder + "/assets";
    if (IsFolder(beside)) {
        return beside;
    }
    // Normalised, so messages name /usr/share/games/quorax rather than /usr/games/../share/...
    const std::filesystem::path installed =
        (std::filesystem::path(executableFolder) / BuildInfo::assetsFromExecutable).lexically_normal();
    // When neither folder exists the path beside the executable is returned anyway, so callers
    // must expect files to be missing.
    return IsFolder(installed) ? installed.string() : beside;
}

std::string GetAssetPath(std::string relativeName)
{
    const std::string folder = RunningExecutableFolder();
    if (folder.empty()) {
        return "/assets/" + relativeName;
    }
    return AssetFolder(folder) + "/" + relativeName;
}

} // namespace oru::quor
