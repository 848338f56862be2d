/*
 * Checks when the stored seed is replayed and when the generator is left to choose, then how the
 * seed in use is stored and printed. Settings is one instance shared by the whole process, so the
 * fixture puts the defaults back on both sides of a case. No level is built here.
 */
#include "level/LevelSeed.h"

#include "config/Settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using oru::quor::BoolSetting;
using oru::quor::IntSetting;
using oru::quor::Settings;
using oru::quor::Level::ChooseSeed;
using oru::quor::Level::SeedChoice;

class LevelSeedTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings::Instance().ResetToDefaults(); }
    void TearDown() override { Settings::Instance().ResetToDefaults(); }
};

TEST_F(LevelSeedTest, ModeOneReplaysTheStoredSeedAnyOtherModeLetsTheGeneratorChoose)
{
    struct Case {
        std::uint32_t mode;
        bool printSeed;
        bool replays;
    };
    // Mode and printing vary separately: mode 1 replays with printing on or off, while 0 and 2
    // both leave the seed unset.
    const std::vector<Case> cases{{0, true, false}, {1, false, true}, {1, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Settings& settings = Settings::Instance();
        settings.intSettings[IntSetting::RngMode] = c.mode;
        // Above 2147483647, so a detour through a signed int would show.
        settings.intSettings[IntSetting::RngSeed] = 4000000000u;
        settings.boolSettings[BoolSetting::PrintSeed] = c.printSeed;

        const SeedChoice choice = ChooseSeed(settings);
        EXPECT_EQ(choice.randomSeed, !c.replays);
        EXPECT_EQ(choice.printSeed, c.printSeed);
        EXPECT_EQ(choice.seed.has_value(), c.replays);
        if (c.replays) {
            EXPECT_EQ(*choice.seed, 4000000000u);
        }
    }
}

TEST_F(LevelSeedTest, TheSeedUsedIsStoredAndMessagesPrintUnsignedDecimal)
{
    Settings& settings = Settings::Instance();
    oru::quor::Level::StoreUsedSeed(4294967295u, settings);
    EXPECT_EQ(settings.intSettings.at(IntSetting::RngSeed), 4294967295u);

    EXPECT_EQ(oru::quor::Level::SeedSetMessage(0), "RNG Seed Set: 0");
    // The largest 32-bit value; printed as signed it would read -1.
    EXPECT_EQ(oru::quor::Level::SeedSetMessage(4294967295u), "RNG Seed Set: 4294967295");
    EXPECT_EQ(oru::quor::Level::SeedUsedMessage(123456789u), "RNG Seed used: 123456789");
}

} // namespace
