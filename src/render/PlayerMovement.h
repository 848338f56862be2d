#pragma once

#include <glm/glm.hpp>

namespace oru::quor::Renderer::OpenGL {

struct HeldKeys {
    bool forward = false;  // W
    bool backward = false; // S
    bool left = false;     // A
    bool right = false;    // D
};

// One frame of keyboard movement, keys taken in the order W, S, A, D, each moving
// on from where the previous one left the position. The part of a step that
// points into the obstacle the collision response describes is removed, so the
// player slides along walls. Without free fly the eye is held at height 0.
glm::vec3 MoveByKeys(glm::vec3 position, const glm::vec3& front, const glm::vec3& right, const glm::vec3& response,
                     float distance, HeldKeys keys, bool freeFly);

} // namespace oru::quor::Renderer::OpenGL
