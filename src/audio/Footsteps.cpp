#include "audio/Footsteps.h"

namespace oru::quor::Audio {

bool Footsteps::Advance(const glm::vec3& position, bool walking)
{
    const glm::vec2 step(position.x - last.x, position.z - last.z);
    const float distance = glm::length(step);
    const bool counts = placed && walking && distance <= longestWalk;
    last = position;
    placed = true;
    if (!counts) {
        return false;
    }
    walked += distance;
    if (walked >= stride) {
        walked -= stride;
        return true;
    }
    return false;
}

} // namespace oru::quor::Audio
