#pragma once

#include "HeightField.h"
#include "Image.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace oru::quor::AssetGen {

// What one material generator produces: colour, relief (texel units), a grey
// specular map and, in `paint`'s red channel, where hi-vis paint covers the
// surface (0..1, written as the specular map's alpha: the game lets it glow).
// Room surfaces leave `specular` and `paint` empty. A model's specular map
// without alpha reads as painted all over, so model materials without paint
// keep a black `paint`.
struct MaterialLayers {
    Image albedo;
    HeightField height;
    Image specular;
    Image paint;
};

// Signed distance to a rectangle with rounded corners centred on the origin;
// negative inside.
inline float RoundedRectDistance(glm::vec2 p, glm::vec2 halfSize, float radius)
{
    const glm::vec2 q = glm::abs(p) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::fmin(std::fmax(q.x, q.y), 0.0f) - radius;
}

// 0 outside, rising over `width` texels to 1 inside: a bevelled edge.
inline float Bevel(float distance, float width)
{
    return glm::smoothstep(0.0f, width, -distance);
}

// Position inside a repeating grid cell, with the cell's index wrapped to
// the number of cells across the texture, so per-cell randomness tiles too.
struct GridCell {
    glm::ivec2 index;
    glm::vec2 local; // texels from the cell's corner
};

inline GridCell CellOf(glm::vec2 texel, glm::vec2 cellSize, glm::ivec2 cellCount)
{
    const glm::vec2 scaled = texel / cellSize;
    const glm::vec2 cell = glm::floor(scaled);
    GridCell result;
    result.index = glm::ivec2(cell);
    result.index = ((result.index % cellCount) + cellCount) % cellCount;
    result.local = texel - cell * cellSize;
    return result;
}

inline glm::vec3 Grey(float value)
{
    return glm::vec3(value);
}

} // namespace oru::quor::AssetGen
