#pragma once

#include <glm/glm.hpp>

namespace oru::quor::Audio {

// Paces footsteps by the distance walked along the floor: one step each stride.
// Vertical movement does not count, and a jump longer than a frame's walk (a
// new level puts the player back at the start) starts counting afresh.
class Footsteps {
  public:
    // Player units between two steps.
    static constexpr float stride = 3.0f;
    // Farther than this between two updates is a move, not a walk.
    static constexpr float longestWalk = 5.0f;

    // The player's position this frame; true when a step falls due. Not walking
    // (free flight, a finished game) keeps the position but counts nothing.
    bool Advance(const glm::vec3& position, bool walking);

  private:
    bool placed = false;
    glm::vec3 last{0.0f};
    float walked = 0.0f;
};

} // namespace oru::quor::Audio
