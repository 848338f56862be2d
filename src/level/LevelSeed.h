#pragma once

#include "oru/pcg/FloorGenerator.h"

#include <cstdint>
#include <optional>
#include <string>

namespace oru::quor {
class Settings;
}

namespace oru::quor::Level {

// How the next floor picks its seed.
struct SeedChoice {
    bool randomSeed = true;
    // Set only when a stored seed is replayed; otherwise the parameter keeps the
    // seed its constructor gave it.
    std::optional<std::uint32_t> seed;
    bool printSeed = true;
};

// rng_mode 1 replays the stored rng_seed; any other mode lets the generator
// choose. printSeed follows rng_printseed either way.
SeedChoice ChooseSeed(const Settings& settings);
void ConfigureSeed(oru::pcg::FloorGeneratorParameter& parameter, const SeedChoice& choice);

// The seed the generator used is stored whatever the mode, so a later run with
// rng_mode 1 rebuilds the same floor.
void StoreUsedSeed(std::uint32_t seedUsed, Settings& settings);

// "RNG Seed Set: " and "RNG Seed used: " followed by the seed in unsigned decimal.
std::string SeedSetMessage(std::uint32_t seed);
std::string SeedUsedMessage(std::uint32_t seed);

} // namespace oru::quor::Level
