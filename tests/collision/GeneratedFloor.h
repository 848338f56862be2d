#pragma once

#include "CollisionFixture.h"

#include "oru/pcg/FloorGenerator.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace oru::quor::Collision::Testing {

// The floor the game builds for a seed under rng_mode 1: ten ordinary rooms laid
// out as a tree, 20 to 50 wide and deep, 5 high.
inline std::vector<oru::pcg::Room> GenerateFloor(std::uint32_t seed)
{
    oru::pcg::FloorGeneratorParameter parameter(10, oru::pcg::GridTree);
    parameter.SetDimensions(20.0f, 50.0f, 20.0f, 50.0f, 5.0f, 5.0f);
    parameter.randomSeed = false;
    parameter.seed = seed;
    return oru::pcg::FloorGenerator(parameter).GetAllGeometry();
}

inline glm::vec3 RoomCentre(const oru::pcg::Room& room)
{
    return {room.centre[0], room.centre[1], room.centre[2]};
}

// Whether position lies within the room's box, shrunk by margin on each side.
inline bool InsideRoom(const oru::pcg::Room& room, const glm::vec3& position, float margin = 0.0f)
{
    const glm::vec3 offset = glm::abs(position - RoomCentre(room));
    return offset.x <= room.width / 2.0f - margin && offset.z <= room.depth / 2.0f - margin &&
           offset.y <= room.height / 2.0f;
}

// Index of the first room that holds position, or rooms.size().
inline std::size_t RoomAt(const std::vector<oru::pcg::Room>& rooms, const glm::vec3& position, float margin = 0.0f)
{
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (InsideRoom(rooms[i], position, margin)) {
            return i;
        }
    }
    return rooms.size();
}

// A collision world holding the walls, volumes and start planes of a generated
// floor; targets are left out, so only the walls stop the player.
class FloorFixture : public CollisionFixture {
  protected:
    void BuildFloor(std::uint32_t seed)
    {
        boxes.clear();
        rooms = GenerateFloor(seed);
        for (const oru::pcg::Room& room : rooms) {
            AddRoom(room);
        }
    }

    std::vector<oru::pcg::Room> rooms;
};

} // namespace oru::quor::Collision::Testing
