#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace oru::pcg {

// Deterministic random numbers: the same seed gives the same sequence on every
// standard library, because ranges are mapped here, not by std distributions.
class RNG {
  public:
    // With seedFromDevice the seed comes from std::random_device, else it is 0.
    explicit RNG(bool seedFromDevice = false);

    void Seed(std::uint32_t value);
    std::uint32_t GetSeed() const { return seed; }

    std::uint32_t Next();
    // Uniform integer in [low, high], both inclusive.
    std::int32_t Range(std::int32_t low, std::int32_t high);
    // Uniform float in [low, high].
    float Range(float low, float high);
    // True with probability numerator / denominator; a zero denominator is never true.
    bool Chance(std::uint32_t numerator, std::uint32_t denominator);

  private:
    std::uint32_t seed = 0;
    std::mt19937 engine;               // 5000 bytes of state on this platform
    std::vector<std::uint32_t> recent; // last values drawn, for diagnostics
    bool seededFromDevice = false;
};

} // namespace oru::pcg
