#pragma once

#include "oru/pcg/Types.h"

#include <cstdint>

namespace oru::pcg {

// Swing of a target: offset = direction * speed * sin/cos(2t), so speed is the
// amplitude in world units.
struct TargetMovement {
    Vec3 direction{0.0f, 0.0f, 0.0f};
    float speed = 3.0f;

    TargetMovement() = default;
    TargetMovement(const Vec3& movementDirection, float movementSpeed);
    // axis 0, 1, 2 gives unit x, y, z; any other axis gives no direction.
    TargetMovement(std::uint8_t axis, float movementSpeed);
};

struct Target {
    Vec3 position{0.0f, 0.0f, 0.0f};
    std::uint32_t roomIndex = 0;   // index of the owning room in GetAllGeometry()
    std::uint32_t indexInRoom = 0; // index in that room's target list
    std::uint32_t axis = 3;        // 0 x, 1 y, 2 z, 3 none
    TargetMovement movement;

    Target() = default;
    explicit Target(const TargetMovement& targetMovement);
};

} // namespace oru::pcg
