/*
 * Builds target movements from either a free direction or an axis number.
 */
#include "oru/pcg/Target.h"

namespace oru::pcg {

TargetMovement::TargetMovement(const Vec3& movementDirection, float movementSpeed)
    : direction(movementDirection), speed(movementSpeed)
{
}

TargetMovement::TargetMovement(std::uint8_t axis, float movementSpeed) : speed(movementSpeed)
{
    // 0, 1 and 2 select x, y and z; larger values leave direction unchanged.
    if (axis < 3) {
        direction[axis] = 1.0f;
    }
}

Target::Target(const TargetMovement& targetMovement) : movement(targetMovement) {}

} // namespace oru::pcg
