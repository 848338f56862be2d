#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace oru::quor::Collision {

// Length of a shot.
inline constexpr float shotRange = 25.0f;

// What a shot's ray met, and nothing of what that means for the game.
struct ShotResult {
    enum class Kind {
        Target,  // a target's box
        Wall,    // a wall, floor or ceiling nearer than any target
        Nothing, // nothing within range
    };
    Kind kind = Kind::Nothing;
    glm::vec3 point{0.0f};  // where the ray entered what it met; zero for Nothing
    glm::vec3 normal{0.0f}; // of the face it entered, pointing back at the shooter
    std::int32_t targetId = -1; // the level-wide id of the target met
};

// Boxes the player overlaps that the game's rules care about, in the order found.
enum class OverlapKind {
    GoalRoom,
    StartPlane,
};

} // namespace oru::quor::Collision
