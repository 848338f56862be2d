#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace oru::quor::AssetGen {

// The game's icon at size x size pixels, RGBA with straight alpha, first row at
// the top: a ringed target behind the crosshair, on a dark rounded tile.
std::vector<std::uint8_t> DrawIcon(int size);

// Writes the icon in the hicolor theme's layout under folder:
// <n>x<n>/apps/quorax.png for 48, 128 and 256. Throws std::runtime_error when a
// file cannot be written.
void WriteIcons(const std::filesystem::path& folder);

} // namespace oru::quor::AssetGen
