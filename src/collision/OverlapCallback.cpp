/*
 * Gathers the objects that penetrate the player in a contact test, screening candidates by group
 * and then contact points by distance. It needs player and mask set before the test, and overlaps
 * emptied between tests.
 */
#include "collision/OverlapCallback.h"

#include <algorithm>

namespace oru::quor::Collision {

bool OverlapCallback::needsCollision(btBroadphaseProxy* proxy) const
{
    return (proxy->m_collisionFilterGroup & mask) != 0;
}

btScalar OverlapCallback::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int, int,
                                          const btCollisionObjectWrapper* object1, int, int)
{
    // A positive distance is a gap and exactly 0 is mere touching; neither counts as an overlap.
    if (point.getDistance() >= 0) {
        return 0;
    }
    // The player can be either object of the reported pair.
    const btCollisionObject* other =
        object0->getCollisionObject() == player ? object1->getCollisionObject() : object0->getCollisionObject();
    // A box touched at several points is still one overlap.
    if (std::find(overlaps.begin(), overlaps.end(), other) == overlaps.end()) {
        overlaps.push_back(other);
    }
    return 0;
}

} // namespace oru::quor::Collision
