#pragma once

#include <cstdint>

namespace oru::quor::Collision {

// Category bits of the boxes in the collision world. A box's group is its category.
enum CollisionCategory : std::uint16_t {
    Walls = 1, // floor, ceiling, walls and wall segments
    Targets = 2,
    Player = 4,
    RoomVolume = 8, // the whole inside of the start and goal rooms
    StartPlane = 16,
};

// What the player's box collides with: walls, targets, room volumes, the start plane and bit 32.
inline constexpr std::uint16_t playerCollisionMask = 59;
// What stops the player's movement: walls and targets.
inline constexpr std::uint16_t movementBlockingMask = Walls | Targets;
// The overlap test sees every box.
inline constexpr std::uint16_t overlapMask = 0xFFFF;
// Shots stop at the first wall, floor or ceiling; only a target nearer than that is hit.
inline constexpr std::uint16_t shotMask = Walls | Targets;

} // namespace oru::quor::Collision
