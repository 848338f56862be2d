/*
 * Carries the seed between the settings and the floor generator: ChooseSeed reads the settings,
 * ConfigureSeed copies that choice into the generator's parameter, and StoreUsedSeed writes back
 * the seed that was used.
 */
#include "level/LevelSeed.h"

#include "config/Settings.h"

namespace oru::quor::Level {

namespace {
constexpr std::uint32_t replayStoredSeed = 1;
}

SeedChoice ChooseSeed(const Settings& settings)
{
    SeedChoice choice;
    // Mode 1 with a stored seed of 42 gives randomSeed false and seed 42; otherwise the defaults
    // stay and ConfigureSeed leaves the parameter's seed alone.
    if (settings.intSettings.at(IntSetting::RngMode) == replayStoredSeed) {
        choice.randomSeed = false;
        choice.seed = settings.intSettings.at(IntSetting::RngSeed);
    }
    choice.printSeed = settings.boolSettings.at(BoolSetting::PrintSeed);
    return choice;
}

void ConfigureSeed(oru::pcg::FloorGeneratorParameter& parameter, const SeedChoice& choice)
{
    parameter.randomSeed = choice.randomSeed;
    if (choice.seed) {
        parameter.seed = *choice.seed;
    }
    parameter.printSeed = choice.printSeed;
}

void StoreUsedSeed(std::uint32_t seedUsed, Settings& settings)
{
    settings.intSettings[IntSetting::RngSeed] = seedUsed;
}

std::string SeedSetMessage(std::uint32_t seed)
{
    return "RNG Seed Set: " + std::to_string(seed);
}

std::string SeedUsedMessage(std::uint32_t seed)
{
    return "RNG Seed used: " + std::to_string(seed);
}

} // namespace oru::quor::Level
