#include "tools/AssetPath.h"

#include <climits>

#include <unistd.h>

namespace oru::quor {

std::string ExecutableFolder(const std::string& executablePath)
{
    const auto slash = executablePath.rfind('/');
    return slash == std::string::npos ? executablePath : executablePath.substr(0, slash);
}

std::string GetAssetPath(std::string relativeName)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // A truncated result would point into the wrong folder; treat it as unknown.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) {
        return "/assets/" + relativeName;
    }
    return ExecutableFolder(std::string(buffer, static_cast<size_t>(length))) + "/assets/" + relativeName;
}

} // namespace oru::quor
