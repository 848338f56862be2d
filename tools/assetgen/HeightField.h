#pragma once

#include "Image.h"

#include <cstddef>
#include <vector>

namespace oru::quor::AssetGen {

// Surface relief of a tiled texture, one value per texel, in texel units of
// height (1 = one texel width), so slopes come out right for any map size.
struct HeightField {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    HeightField() = default;
    HeightField(int fieldWidth, int fieldHeight);

    float& At(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    float At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
    float Wrapped(int x, int y) const;
};

// Tangent-space normal map, +Z out of the surface, RGB = n * 0.5 + 0.5. The
// tangent runs along increasing u (to the right) and the bitangent along
// increasing v, which is down the image because the game uploads the first
// row as v = 0. Differences wrap around, so a tiled field gives a tiled map.
Image NormalMapFromHeight(const HeightField& field);

// Box blur that wraps around the edges; softens hard steps so their normals
// read as bevels instead of one-texel lines.
HeightField BlurWrapped(const HeightField& field, int radius);

} // namespace oru::quor::AssetGen
