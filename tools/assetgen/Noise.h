#pragma once

#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>

#include <cstdint>

namespace oru::quor::AssetGen {

// Integer hashing only, so every run produces the same bytes.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed);
// Uniform in [0, 1).
float Random01(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

// Gradient noise in about [-1, 1] on a lattice that repeats every `period`
// cells, so a texture that covers whole periods tiles without a seam.
float PeriodicNoise(glm::vec2 position, glm::ivec2 period, std::uint32_t seed);

// Octaves of PeriodicNoise over texture coordinates in [0, 1): the first
// octave has `basePeriod` cells across the texture, each further one twice as
// many at `gain` times the amplitude. Result in about [-1, 1].
float TileableFbm(glm::vec2 uv, int basePeriod, int octaves, std::uint32_t seed, float gain = 0.5f);
// The same with separate cell counts across and down, for grain that runs one way.
float TileableFbm(glm::vec2 uv, glm::ivec2 basePeriod, int octaves, std::uint32_t seed, float gain = 0.5f);

// The nearest of one jittered point per cell, over texture coordinates,
// repeating like the noise: its distance in cells (about [0, 1]) and a
// random value in [0, 1) that belongs to that point.
struct CellSample {
    float distance;
    float pick;
};
CellSample TileableCells(glm::vec2 uv, int period, std::uint32_t seed);

} // namespace oru::quor::AssetGen
