#pragma once

#include "oru/pcg/RNG.h"
#include "oru/pcg/Room.h"

#include <cstdint>
#include <vector>

namespace oru::pcg {

enum FloorLayoutStrategy : std::uint8_t {
    // Ordinary rooms on a grid, joined by corridors along a random spanning tree.
    GridTree = 1,
};

struct FloorGeneratorParameter {
    FloorLayoutStrategy strategy = GridTree;
    std::int32_t roomCount = 10; // ordinary rooms
    float minWidth = 20.0f;
    float maxWidth = 50.0f;
    float minDepth = 20.0f;
    float maxDepth = 50.0f;
    float minHeight = 5.0f;
    float maxHeight = 5.0f;
    bool randomSeed = true;
    std::uint32_t seed = 0;
    bool printSeed = true;

    FloorGeneratorParameter(int ordinaryRooms, FloorLayoutStrategy layoutStrategy);
    void SetDimensions(float minimumWidth, float maximumWidth, float minimumDepth, float maximumDepth,
                       float minimumHeight, float maximumHeight);
};

// Generates the floor in its constructor and writes the seed used back into the parameter.
class FloorGenerator {
public:
    explicit FloorGenerator(FloorGeneratorParameter& parameter);

    // Start room first, then the rest; the goal room appears exactly once.
    std::vector<Room> GetAllGeometry() const;

private:
    std::vector<Room> rooms;      // ordinary rooms
    std::vector<Room> connectors; // corridors
    Room startRoom;
    Room goalRoom;
    FloorGeneratorParameter parameter;
    RNG rng;
};

} // namespace oru::pcg
