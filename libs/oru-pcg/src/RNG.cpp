#include "oru/pcg/RNG.h"

#include <utility>

namespace oru::pcg {

namespace {
// Values kept in `recent`: enough to see what a generation step drew last.
constexpr std::size_t recentKept = 16;
} // namespace

RNG::RNG(bool seedFromDevice) : seededFromDevice(seedFromDevice)
{
    if (seedFromDevice) {
        std::random_device device;
        Seed(device());
    } else {
        Seed(0);
    }
}

void RNG::Seed(std::uint32_t value)
{
    seed = value;
    engine.seed(value);
    recent.clear();
}

std::uint32_t RNG::Next()
{
    const std::uint32_t value = static_cast<std::uint32_t>(engine());
    // Drop the older half at once so that keeping the tail costs O(1) per draw on average.
    if (recent.size() == 2 * recentKept) {
        recent.erase(recent.begin(), recent.begin() + recentKept);
    }
    recent.push_back(value);
    return value;
}

std::int32_t RNG::Range(std::int32_t low, std::int32_t high)
{
    if (low > high) {
        std::swap(low, high);
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    if (span > 0xFFFFFFFFull) {
        return static_cast<std::int32_t>(Next());
    }
    // Rejecting the incomplete last block keeps every value equally likely.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    std::uint64_t value = Next();
    while (value >= limit) {
        value = Next();
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(value % span));
}

float RNG::Range(float low, float high)
{
    if (low > high) {
        std::swap(low, high);
    }
    // 24 random bits fill a float mantissa exactly, so the fraction is the same everywhere.
    const float fraction = static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
    const float value = low + (high - low) * fraction;
    return value > high ? high : value;
}

bool RNG::Chance(std::uint32_t numerator, std::uint32_t denominator)
{
    if (denominator == 0) {
        return false;
    }
    if (numerator >= denominator) {
        return true;
    }
    const std::uint64_t limit = (0x100000000ull / denominator) * denominator;
    std::uint64_t value = Next();
    while (value >= limit) {
        value = Next();
    }
    return value % denominator < numerator;
}

} // namespace oru::pcg
