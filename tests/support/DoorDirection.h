#pragma once

#include "oru/pcg/Room.h"

#include <glm/glm.hpp>

namespace oru::quor::Testing {

// The unit vector out of a room through a door on the given side.
inline glm::vec3 DoorOutwards(oru::pcg::DoorDirection door)
{
    switch (door) {
    case oru::pcg::PositiveZ:
        return {0, 0, 1};
    case oru::pcg::PositiveX:
        return {1, 0, 0};
    case oru::pcg::NegativeZ:
        return {0, 0, -1};
    default:
        return {-1, 0, 0};
    }
}

} // namespace oru::quor::Testing
