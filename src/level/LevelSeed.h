#pragma once

#include "oru/pcg/FloorGenerator.h"

#include <cstdint>
#include <string>

namespace oru::quor {
class Settings;
}

namespace oru::quor::Level {

// rng_mode 1 replays the stored rng_seed; any other mode lets the generator
// choose, keeping the seed field the parameter constructor gave. printSeed
// follows rng_printseed either way.
void ConfigureSeed(oru::pcg::FloorGeneratorParameter& parameter, const Settings& settings);

// After generation the parameter holds the seed used; it is stored whatever the
// mode, so a later run with rng_mode 1 rebuilds the same floor.
void StoreUsedSeed(const oru::pcg::FloorGeneratorParameter& parameter, Settings& settings);

// "RNG Seed Set: " and "RNG Seed used: " followed by the seed in unsigned decimal.
std::string SeedSetMessage(std::uint32_t seed);
std::string SeedUsedMessage(std::uint32_t seed);

} // namespace oru::quor::Level
