#include "collision/OverlapCallback.h"

#include "collision/CollisionBox.h"
#include "collision/CollisionCategory.h"
#include "collision/GameStats.h"

#include "oru/pcg/Types.h"

#include <algorithm>

namespace oru::quor::Collision {

bool OverlapCallback::needsCollision(btBroadphaseProxy* proxy) const
{
    return (proxy->m_collisionFilterGroup & mask) != 0;
}

btScalar OverlapCallback::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int, int,
                                          const btCollisionObjectWrapper* object1, int, int)
{
    if (point.getDistance() >= 0) {
        return 0;
    }
    const btCollisionObject* other =
        object0->getCollisionObject() == player ? object1->getCollisionObject() : object0->getCollisionObject();
    // A box touched at several points is still one overlap.
    if (std::find(overlaps.begin(), overlaps.end(), other) == overlaps.end()) {
        overlaps.push_back(other);
    }
    return 0;
}

void OverlapCallback::notifyOverlap(const CollisionBox& box)
{
    GameStats& stats = GameStats::Instance();
    if (box.roomType == oru::pcg::RoomType::Goal && !stats.finished) {
        stats.Finish();
    }
    if (box.category == StartPlane && !stats.started) {
        stats.Start();
    }
}

} // namespace oru::quor::Collision
