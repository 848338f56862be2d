#pragma once

#include "collision/CollisionBox.h"

#include "oru/pcg/Room.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionWorld;

namespace oru::quor::Collision {

using CollisionBoxList = std::vector<std::unique_ptr<CollisionBox>>;

// Thickness of floor, ceiling, walls and the start plane.
inline constexpr float wallThickness = 0.05f;

struct BoxPlacement {
    glm::vec3 position{0.0f};
    glm::vec3 size{0.0f};
};

// Floor, ceiling, the full walls of the sides without a door and, in ordinary rooms,
// the wall segments either side of each door gap; all walls, in that order.
std::vector<BoxPlacement> RoomWallPlacements(const oru::pcg::Room& room);
// The plane across the start room that starts the game, chosen by its first door.
BoxPlacement StartPlanePlacement(const oru::pcg::Room& room);

// Appends the room's boxes to boxes: its walls, then for the start room its volume
// and start plane, for the goal room its volume. Each box is tagged with the room's type.
void AddRoomBoxes(btCollisionWorld& world, const oru::pcg::Room& room, CollisionBoxList& boxes);

// Appends a target's box, tagged with its level-wide id.
void AddTargetBox(btCollisionWorld& world, const glm::vec3& centre, const glm::vec3& size, std::int32_t targetId,
                  CollisionBoxList& boxes);

} // namespace oru::quor::Collision
