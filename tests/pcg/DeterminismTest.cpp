/*
 * Checks that a floor depends on its parameters and seed alone. Floors are built through the
 * sample helpers or the generator, serialised to bytes and compared whole, or reduced by
 * Fingerprint to one number where the expected floor is pinned.
 */
#include "FloorSamples.h"

#include <gtest/gtest.h>

namespace oru::pcg::test {
namespace {

// XORs in a byte and then multiplies, as 64-bit FNV-1a does, so the order of the bytes counts.
// Overflow wraps modulo 2^64, which is well defined for unsigned types.
std::uint64_t Fingerprint(const std::vector<unsigned char>& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

class DeterminismTest : public SeededFloorTest {};

TEST_P(DeterminismTest, SameSeedGivesTheSameFloorByteForByte)
{
    const FloorConfig& config = GetParam();
    // A configuration with more than 50 seeds is cut to 50, as each seed builds two floors.
    for (std::uint32_t seed = 1; seed <= std::min<std::uint32_t>(config.seeds, 50); ++seed) {
        SCOPED_TRACE("floor '" + config.name + "' seed " + std::to_string(seed));
        ASSERT_EQ(Serialise(Generate(config, seed)), Serialise(Generate(config, seed)));
    }
}

INSTANTIATE_TEST_SUITE_P(Floors, DeterminismTest, ::testing::ValuesIn(SampleConfigs()), ConfigName);

TEST(Determinism, DifferentSeedsGiveDifferentFloors)
{
    const FloorConfig& game = SampleConfigs().front();
    const auto first = Serialise(Generate(game, 1));
    for (std::uint32_t seed = 2; seed <= 20; ++seed) {
        // Seeds 2 to 20 are compared with seed 1, not with one another.
        EXPECT_NE(Serialise(Generate(game, seed)), first) << "seed " << seed;
    }
}

TEST(Determinism, RandomSeedIsWrittenBackAndRebuildsTheSameFloor)
{
    FloorGeneratorParameter parameter(10, GridTree);
    parameter.SetDimensions(oru::pcg::defaultMinWidth, oru::pcg::defaultMaxWidth, oru::pcg::defaultMinDepth,
                            oru::pcg::defaultMaxDepth, oru::pcg::defaultRoomHeight, oru::pcg::defaultRoomHeight);
    parameter.randomSeed = true;
    parameter.seed = 0;
    const FloorGenerator random(parameter);

    FloorGeneratorParameter again(10, GridTree);
    again.SetDimensions(oru::pcg::defaultMinWidth, oru::pcg::defaultMaxWidth, oru::pcg::defaultMinDepth,
                        oru::pcg::defaultMaxDepth, oru::pcg::defaultRoomHeight, oru::pcg::defaultRoomHeight);
    again.randomSeed = false;
    // The seed can be read only after the first generator is built: its constructor replaces the 0
    // set above with the seed it drew.
    again.seed = parameter.seed;
    const FloorGenerator fixed(again);
    EXPECT_EQ(again.seed, parameter.seed);
    EXPECT_EQ(Serialise(random.GetAllGeometry()), Serialise(fixed.GetAllGeometry())) << "seed " << parameter.seed;
}

// A stored level must come back on every build and standard library, so the floor of a fixed
// seed is pinned. Changing the generator on purpose means updating these values.
TEST(Determinism, FixedSeedsGiveThePinnedFloors)
{
    const FloorConfig& game = SampleConfigs().front();
    // The number covers the byte layout of Serialise too, so changing that layout also calls for
    // new values.
    EXPECT_EQ(Fingerprint(Serialise(Generate(game, 1))), 5442191912134942102u) << "seed 1";
    EXPECT_EQ(Fingerprint(Serialise(Generate(game, 4242))), 5456851556288495515u) << "seed 4242";
}

} // namespace
} // namespace oru::pcg::test
