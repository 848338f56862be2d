#pragma once

#include "oru/pcg/FloorGenerator.h"
#include "oru/pcg/Room.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace oru::pcg::test {

// A family of floors checked seed by seed: the game's own request and some harder ones.
struct FloorConfig {
    std::string name;
    int ordinaryRooms;
    FloorLayoutStrategy strategy;
    std::uint32_t seeds;
    float minWidth = 20.0f;
    float maxWidth = 50.0f;
    float minDepth = 20.0f;
    float maxDepth = 50.0f;
};

// Failures name the config, not its bytes.
inline void PrintTo(const FloorConfig& config, std::ostream* out)
{
    *out << config.name;
}

const std::vector<FloorConfig>& SampleConfigs();

std::vector<Room> Generate(const FloorConfig& config, std::uint32_t seed);

// Runs a check on every seed of a config, naming the seed in any failure and stopping at the
// first seed that fails, so one fault does not bury the report.
class SeededFloorTest : public ::testing::TestWithParam<FloorConfig> {
  protected:
    template <typename Check> void ForEachSeed(Check check)
    {
        const FloorConfig& config = GetParam();
        for (std::uint32_t seed = 1; seed <= config.seeds; ++seed) {
            SCOPED_TRACE("floor '" + config.name + "' seed " + std::to_string(seed));
            check(Generate(config, seed));
            if (HasFailure()) {
                return;
            }
        }
    }
};

inline std::string ConfigName(const ::testing::TestParamInfo<FloorConfig>& info)
{
    return info.param.name;
}

// An axis-aligned rectangle lying in the plane `coordinate` across `axis`; u and v are the two
// other axes in increasing order. Both faces and thin collision boxes reduce to one.
struct PlaneRect {
    int axis;
    float coordinate;
    float u0, u1, v0, v1;
};

bool SamePlaneRect(const PlaneRect& a, const PlaneRect& b);
bool OverlapWithArea(const PlaneRect& a, const PlaneRect& b);

// The game's collision walls of a room, each as the rectangle of its middle plane: floor,
// ceiling, full walls on closed sides, two pieces around a 3.0 gap on door sides of ordinary
// rooms. Written out here from the game's rules, independently of the generator.
std::vector<PlaneRect> ExpectedCollisionWalls(const Room& room);

// The face's quad as a rectangle; fails the test if it is not one flat axis-aligned rectangle.
PlaneRect FaceRect(const Face& face);

// Every byte of every record of the floor, faces included.
std::vector<unsigned char> Serialise(const std::vector<Room>& rooms);

} // namespace oru::pcg::test
