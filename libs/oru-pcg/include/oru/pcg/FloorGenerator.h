#pragma once

#include "oru/pcg/RNG.h"
#include "oru/pcg/Room.h"

#include <cstdint>
#include <vector>

namespace oru::pcg {

enum FloorLayoutStrategy : std::uint8_t {
    // Ordinary rooms on a grid, joined by corridors along a random spanning tree
    // that grows from random points of its rim: compact, branching floors.
    GridTree = 1,
    // The same grid, but the tree grows from its newest room wherever it can:
    // long winding floors with few branches.
    Chain = 2,
};

// The room sizes of a floor unless told otherwise, in world units.
inline constexpr float defaultMinWidth = 20.0f;
inline constexpr float defaultMaxWidth = 50.0f;
inline constexpr float defaultMinDepth = 20.0f;
inline constexpr float defaultMaxDepth = 50.0f;
inline constexpr float defaultRoomHeight = 5.0f;

// Sizes are in world units. Ordinary rooms take whole-unit sizes within the
// ranges, never below minimumRoomSide; every room of a floor shares one height.
struct FloorGeneratorParameter {
    FloorLayoutStrategy strategy = GridTree; // unknown values lay out as GridTree
    std::int32_t roomCount = 10;             // ordinary rooms, at least 1
    float minWidth = defaultMinWidth;
    float maxWidth = defaultMaxWidth;
    float minDepth = defaultMinDepth;
    float maxDepth = defaultMaxDepth;
    float minHeight = defaultRoomHeight;
    float maxHeight = defaultRoomHeight;
    bool randomSeed = true; // take a fresh seed from std::random_device
    std::uint32_t seed = 0; // used when randomSeed is off; holds the seed used after generation
    bool printSeed = true;  // for the caller: the generator itself prints nothing

    FloorGeneratorParameter(int ordinaryRooms, FloorLayoutStrategy layoutStrategy);
    void SetDimensions(float minimumWidth, float maximumWidth, float minimumDepth, float maximumDepth,
                       float minimumHeight, float maximumHeight);
};

inline constexpr float minimumRoomSide = 16.0f;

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
