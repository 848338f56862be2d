/*
 * Finds the nearest box that a segment enters by letting the broadphase propose candidates and
 * intersecting each one exactly. Cast resets the state, runs the broadphase ray test, which calls
 * back into process, and returns what process left in nearest. The ray and its result live in the
 * object, so one instance handles one ray at a time.
 */
#include "collision/RaycastCallback.h"

#include <algorithm>
#include <utility>

namespace oru::quor::Collision {

namespace {

struct BoxEntry {
    float fraction;
    glm::vec3 normal;
};

// Slab test of the segment from + fraction * delta, fraction in [0, 1], against an
// axis-aligned box. No entry when the segment misses or starts inside the box.
std::optional<BoxEntry> EnterBox(const glm::vec3& from, const glm::vec3& delta, const glm::vec3& boxMin,
                                 const glm::vec3& boxMax)
{
    // The start values limit the result to the segment. Along x from 0 with delta 10, a box from 4
    // to 6 gives near 0.4 and far 0.6, so the entry is 0.4; a box from 12 to 14 gives near 1.2,
    // which is past leave, and is missed.
    float enter = -1.0f;
    float leave = 1.0f;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces cannot be divided by its delta; it misses unless it
        // already runs between them.
        if (delta[axis] == 0.0f) {
            if (from[axis] < boxMin[axis] || from[axis] > boxMax[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float near = (boxMin[axis] - from[axis]) / delta[axis];
        float far = (boxMax[axis] - from[axis]) / delta[axis];
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
    }
    // A negative enter means the start lies beyond the entry face: from 0 with delta 10, a box
    // from -1 to 1 gives -0.1. A segment of zero length sets no axis and so has no entry.
    if (enterAxis < 0 || enter < 0.0f || enter > leave) {
        return std::nullopt;
    }
    glm::vec3 normal(0.0f);
    normal[enterAxis] = delta[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return BoxEntry{enter, normal};
}

} // namespace

void RaycastCallback::Reset(const glm::vec3& from, const glm::vec3& to, std::uint16_t mask)
{
    rayFrom = from;
    rayTo = to;
    rayMask = mask;
    // A hit left from the previous ray would beat farther boxes of this one in process.
    nearest.reset();

    // The broadphase prunes its tree with these, as Bullet's own ray sets them up.
    btVector3 direction(to.x - from.x, to.y - from.y, to.z - from.z);
    const btScalar length = direction.length();
    if (length > 0) {
        direction /= length;
    }
    for (int axis = 0; axis < 3; ++axis) {
        m_rayDirectionInverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
        m_signs[axis] = m_rayDirectionInverse[axis] < 0 ? 1 : 0;
    }
    m_lambda_max = length;
}

std::optional<RayHit> RaycastCallback::Cast(btBroadphaseInterface& broadphase, const glm::vec3& from,
                                            const glm::vec3& to, std::uint16_t mask)
{
    Reset(from, to, mask);
    broadphase.rayTest(btVector3(from.x, from.y, from.z), btVector3(to.x, to.y, to.z), *this);
    return nearest;
}

bool RaycastCallback::process(const btBroadphaseProxy* proxy)
{
    if ((proxy->m_collisionFilterGroup & rayMask) == 0) {
        return true;
    }
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The cast to btBoxShape below is valid only for this shape type.
    if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        return true;
    }
    const auto* box = static_cast<const btBoxShape*>(object->getCollisionShape());
    // Boxes never turn, so the shape's half extents around the origin are the box.
    const btVector3& origin = object->getWorldTransform().getOrigin();
    const btVector3 half = box->getHalfExtentsWithMargin();
    const glm::vec3 centre(origin.x(), origin.y(), origin.z());
    const glm::vec3 halfSize(half.x(), half.y(), half.z());
    const glm::vec3 delta = rayTo - rayFrom;
    const std::optional<BoxEntry> entry = EnterBox(rayFrom, delta, centre - halfSize, centre + halfSize);
    // On equal fractions the candidate offered first stays.
    if (entry && (!nearest || entry->fraction < nearest->fraction)) {
        nearest = RayHit{rayFrom + delta * entry->fraction, entry->normal, entry->fraction, object};
    }
    return true;
}

} // namespace oru::quor::Collision
