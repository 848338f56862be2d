#pragma once

#include <filesystem>
#include <string>

namespace oru::quor::tests {

// The asset folder the build fills next to the executable.
inline std::filesystem::path BuildAssetFolder()
{
    return std::filesystem::path(QUORAX_BINARY_DIR) / "assets";
}

inline std::string BuildAsset(const std::string& relativeName)
{
    return (BuildAssetFolder() / relativeName).string();
}

} // namespace oru::quor::tests
