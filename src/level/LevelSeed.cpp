#include "level/LevelSeed.h"

#include "config/Settings.h"

namespace oru::quor::Level {

namespace {
constexpr std::uint32_t replayStoredSeed = 1;
}

void ConfigureSeed(oru::pcg::FloorGeneratorParameter& parameter, const Settings& settings)
{
    if (settings.intSettings.at(IntSetting::RngMode) == replayStoredSeed) {
        parameter.randomSeed = false;
        parameter.seed = settings.intSettings.at(IntSetting::RngSeed);
    } else {
        parameter.randomSeed = true;
    }
    parameter.printSeed = settings.boolSettings.at(BoolSetting::PrintSeed);
}

void StoreUsedSeed(const oru::pcg::FloorGeneratorParameter& parameter, Settings& settings)
{
    settings.intSettings[IntSetting::RngSeed] = parameter.seed;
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
