#pragma once

#include "collision/ShotResult.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace oru::quor::Collision {

// Longest move between two collision tests. A 0.05 wall stops the 0.5 player box
// only while its centre has not crossed the wall's middle (0.275 in), and a step
// this short also keeps the eye farther from a wall than the near plane.
inline constexpr float maxMovementStep = 0.1f;

// Movement keys held this frame.
struct MovementKeys {
    bool forward = false;  // W
    bool backward = false; // S
    bool left = false;     // A
    bool right = false;    // D
};

struct MovementInput {
    glm::vec3 position{0.0f};
    glm::vec3 front{0.0f, 0.0f, -1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    float movementSpeed = 0.0f; // units per second
    float deltaTime = 0.0f;     // seconds
    MovementKeys keys;
    bool freeFly = false; // the height is held at 0 unless set
};

// What a step found where the player stands.
struct StepContacts {
    std::vector<glm::vec3> normals; // each from the player into what it touches
    bool halt = false;              // no more movement this frame (the game has finished)
    // Moves the player out of the walls it has sunk into, before the step.
    glm::vec3 pushOut{0.0f};
    // The start planes and goal-room boxes the player overlaps there, when asked for.
    std::vector<OverlapKind> overlaps;
};

// Tests the player at a position; called before every step.
using StepTest = std::function<StepContacts(const glm::vec3& position)>;

// Removes from direction the part that points into each normal, so the player
// slides along what it touches and passes none of it, corners included.
glm::vec3 SlideDirection(glm::vec3 direction, const std::vector<glm::vec3>& normals);

// Moves the player by the held keys, W, S, A, D in that order, each sliding along
// the contacts. The frame's movement is cut into steps of at most maxMovementStep,
// with a new test before each, whose push out of walls is applied first (not in
// free flight); one test runs even when nothing is held. Returns the new position.
glm::vec3 MovePlayer(const MovementInput& input, const StepTest& test);

} // namespace oru::quor::Collision
