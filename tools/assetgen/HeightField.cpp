/*
 * Stores a relief row by row and derives a normal map or a softened copy from it. Both read
 * neighbours through Wrapped, so opposite edges join, and both leave the given field unchanged.
 */
#include "HeightField.h"

#include <glm/geometric.hpp>

namespace oru::quor::AssetGen {

HeightField::HeightField(int fieldWidth, int fieldHeight)
    : width(fieldWidth), height(fieldHeight), values(static_cast<std::size_t>(fieldWidth) * fieldHeight, 0.0f)
{
}

float HeightField::Wrapped(int x, int y) const
{
    // The % operator keeps the sign of a negative x, hence the second step: with width 512, -1
    // stays -1, then becomes 511.
    x = ((x % width) + width) % width;
    y = ((y % height) + height) % height;
    return At(x, y);
}

Image NormalMapFromHeight(const HeightField& field)
{
    Image map(field.width, field.height);
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            // Halved because the two neighbours are two texels apart: heights 1 and 3 give a slope
            // of 1, a normal tilted by 45 degrees.
            const float dhdu = (field.Wrapped(x + 1, y) - field.Wrapped(x - 1, y)) * 0.5f;
            const float dhdv = (field.Wrapped(x, y + 1) - field.Wrapped(x, y - 1)) * 0.5f;
            const glm::vec3 normal = glm::normalize(glm::vec3(-dhdu, -dhdv, 1.0f));
            map.At(x, y) = normal * 0.5f + 0.5f;
        }
    }
    return map;
}

HeightField BlurWrapped(const HeightField& field, int radius)
{
    const float weight = 1.0f / static_cast<float>(2 * radius + 1);
    HeightField across(field.width, field.height);
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                sum += field.Wrapped(x + k, y);
            }
            across.At(x, y) = sum * weight;
        }
    }
    // The second pass must read the first one's result; together they equal the mean of the full
    // square.
    HeightField result(field.width, field.height);
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                sum += across.Wrapped(x, y + k);
            }
            result.At(x, y) = sum * weight;
        }
    }
    return result;
}

} // namespace oru::quor::AssetGen
