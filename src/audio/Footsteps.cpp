#include "audio/Footsteps.h"

#include <cmath>

namespace oru::quor::Audio {

bool Footsteps::Advance(const glm::vec3& position, bool walking)
{
    const glm::vec2 step(position.x - last.x, position.z - last.z);
    const float distance = glm::length(step);
    const bool counts = placed && walking;
    last = position;
    placed = true;
    if (!counts) {
        return false;
    }
    walked += distance;
    if (walked >= stride) {
        // What a slow frame walked beyond one stride is not owed later.
        walked = std::fmod(walked, stride);
        return true;
    }
    return false;
}

void Footsteps::Reset()
{
    placed = false;
    walked = 0.0f;
}

} // namespace oru::quor::Audio
