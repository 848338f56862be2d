/*
 * Makes repeatable noise for textures that tile. An integer hash of cell coordinates and seed
 * supplies the random numbers, which become gradient directions for the smooth noise and point
 * positions for the cell pattern. Both wrap cell indices before hashing, so opposite edges of a
 * texture see the same values.
 */
#include "Noise.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

namespace oru::quor::AssetGen {

namespace {

// The % operator keeps the sign of the value, so -1 with period 4 gives -1 and is lifted to 3. The
// period must be positive.
int Wrap(int value, int period)
{
    const int r = value % period;
    return r < 0 ? r + period : r;
}

glm::vec2 Gradient(int x, int y, std::uint32_t seed)
{
    const float angle = Random01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) * 6.2831853f;
    return {std::cos(angle), std::sin(angle)};
}

// Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// a crease.
float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

} // namespace

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u ^ a * 0x85EBCA6Bu ^ b * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Random01(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    // A float holds the top 24 bits exactly, so the largest result is 16777215 / 16777216; all 32
    // bits could round up to 1.
    return static_cast<float>(Hash(a, b, seed) >> 8) * (1.0f / 16777216.0f);
}

float PeriodicNoise(glm::vec2 position, glm::ivec2 period, std::uint32_t seed)
{
    const float fx = std::floor(position.x);
    const float fy = std::floor(position.y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const glm::vec2 f = position - glm::vec2(fx, fy);
    // Only the gradient lookup wraps; the offset f does not. With period 4, x = 3.5 lies between
    // columns 3 and 0.
    const int xa = Wrap(x0, period.x);
    const int xb = Wrap(x0 + 1, period.x);
    const int ya = Wrap(y0, period.y);
    const int yb = Wrap(y0 + 1, period.y);
    const float n00 = glm::dot(Gradient(xa, ya, seed), f);
    const float n10 = glm::dot(Gradient(xb, ya, seed), f - glm::vec2(1.0f, 0.0f));
    const float n01 = glm::dot(Gradient(xa, yb, seed), f - glm::vec2(0.0f, 1.0f));
    const float n11 = glm::dot(Gradient(xb, yb, seed), f - glm::vec2(1.0f, 1.0f));
    const float u = Fade(f.x);
    const float v = Fade(f.y);
    const float top = n00 + (n10 - n00) * u;
    const float bottom = n01 + (n11 - n01) * u;
    // Gradient noise peaks near +-0.7; scale it to about +-1.
    return (top + (bottom - top) * v) * 1.41f;
}

float TileableFbm(glm::vec2 uv, int basePeriod, int octaves, std::uint32_t seed, float gain)
{
    return TileableFbm(uv, glm::ivec2(basePeriod), octaves, seed, gain);
}

float TileableFbm(glm::vec2 uv, glm::ivec2 basePeriod, int octaves, std::uint32_t seed, float gain)
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    glm::ivec2 period = basePeriod;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * PeriodicNoise(uv * glm::vec2(period), period, seed + static_cast<std::uint32_t>(octave));
        total += amplitude;
        amplitude *= gain;
        period *= 2;
    }
    // Dividing by the summed amplitudes keeps the range of one octave: three at gain 0.5 total
    // 1.75. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

CellSample TileableCells(glm::vec2 uv, int period, std::uint32_t seed)
{
    const glm::vec2 position = uv * static_cast<float>(period);
    const int cx = static_cast<int>(std::floor(position.x));
    const int cy = static_cast<int>(std::floor(position.y));
    CellSample nearest{2.0f, 0.0f};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx;
            const int y = cy + dy;
            const auto hx = static_cast<std::uint32_t>(Wrap(x, period));
            const auto hy = static_cast<std::uint32_t>(Wrap(y, period));
            // The hash takes the wrapped cell but the position the unwrapped one, so a point
            // reappears just beyond the opposite edge. The seed offsets keep x, y and pick
            // independent.
            const glm::vec2 point(static_cast<float>(x) + Random01(hx, hy, seed),
                                  static_cast<float>(y) + Random01(hx, hy, seed + 17u));
            const float distance = glm::length(point - position);
            if (distance < nearest.distance) {
                nearest = {distance, Random01(hx, hy, seed + 29u)};
            }
        }
    }
    return nearest;
}

} // namespace oru::quor::AssetGen
