#pragma once

#include <glm/glm.hpp>

namespace oru::quor::Audio {

// Paces footsteps by the distance walked along the floor: one step each stride,
// at most one a frame, however slow the frames. Vertical movement does not count.
class Footsteps {
  public:
    // Player units between two steps: about four a second at the player's pace.
    static constexpr float stride = 4.5f;

    // The player's position this frame; true when a step falls due. Not walking
    // (free flight, a finished game) keeps the position but counts nothing.
    bool Advance(const glm::vec3& position, bool walking);
    // The player was put somewhere (a new level): that move is not a walk.
    void Reset();

  private:
    bool placed = false;
    glm::vec3 last{0.0f};
    float walked = 0.0f;
};

} // namespace oru::quor::Audio
