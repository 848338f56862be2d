/*
 * Checks the random number generator by draws from fixed seeds, so a failure repeats. It covers
 * the raw engine, the mapping to ranges, the bounds, the odds and reseeding. Only the last test
 * takes a seed from the device, and it replays that seed.
 */
#include "oru/pcg/RNG.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace oru::pcg {
namespace {

TEST(RNG, EngineFollowsTheStandardMersenneTwisterSequence)
{
    // The standard fixes the 10000th output for the default seed 5489.
    RNG rng(false);
    rng.Seed(5489u);
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) {
        value = rng.Next();
    }
    EXPECT_EQ(value, 4123659995u);
}

TEST(RNG, RangeMappingIsPinned)
{
    // Our own mapping, not a standard distribution: these values must not change between builds.
    RNG rng(false);
    rng.Seed(42u);
    std::vector<std::int32_t> drawn;
    for (int i = 0; i < 8; ++i) {
        drawn.push_back(rng.Range(0, 9));
    }
    EXPECT_EQ(drawn, (std::vector<std::int32_t>{2, 7, 6, 4, 6, 5, 0, 4}));
}

TEST(RNG, RangesStayWithinTheirBoundsAndReachBothEnds)
{
    RNG rng(false);
    rng.Seed(7u);
    struct Case {
        std::int32_t low, high;
    };
    // Reversed limits are allowed, so 5 and 1 mean 1 to 5. The lowest value is written as a
    // subtraction because 2147483648 does not fit a 32-bit int.
    for (const Case c : {Case{0, 0}, Case{-3, 3}, Case{5, 1}, Case{0, 1}, Case{-2147483647 - 1, 2147483647}}) {
        const std::int32_t low = std::min(c.low, c.high), high = std::max(c.low, c.high);
        std::set<std::int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const std::int32_t value = rng.Range(c.low, c.high);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            seen.insert(value);
        }
        // Widened first, because the full range spans 4294967295 and would overflow 32 bits
        // signed. Only short ranges are expected to show every value in 2000 draws.
        if (static_cast<std::int64_t>(high) - low < 16) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(high - low + 1)) << low << ".." << high;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const float value = rng.Range(-1.5f, 2.5f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LE(value, 2.5f);
    }
}

TEST(RNG, ChanceHandlesItsEdges)
{
    RNG rng(false);
    rng.Seed(3u);
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(rng.Chance(0, 5));
        // A second argument of zero yields false instead of a division by zero.
        EXPECT_FALSE(rng.Chance(1, 0));
        EXPECT_TRUE(rng.Chance(5, 5));
        hits += rng.Chance(1, 2);
    }
    // About 500 hits are expected, with a standard deviation near 16, so these limits are wide.
    EXPECT_GT(hits, 400);
    EXPECT_LT(hits, 600);
}

TEST(RNG, ReseedingRepeatsTheSequenceAndDeviceSeedsAreReported)
{
    RNG device(true);
    const std::uint32_t seed = device.GetSeed();
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(device.Next());
    }
    RNG replay(false);
    // An unseeded generator reports 0 here; Seed then makes its draws equal the device's.
    EXPECT_EQ(replay.GetSeed(), 0u);
    replay.Seed(seed);
    for (const std::uint32_t value : first) {
        EXPECT_EQ(replay.Next(), value);
    }
}

} // namespace
} // namespace oru::pcg
