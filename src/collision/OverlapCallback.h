#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace oru::quor::Collision {

class CollisionBox;

// Finds every box the player overlaps, each once, and applies the start plane and
// goal room rules to them.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
  public:
    virtual ~OverlapCallback() = default;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int partId0, int index0,
                             const btCollisionObjectWrapper* object1, int partId1, int index1) override;

    // Any box of the goal room finishes the game; crossing the start plane starts it.
    void notifyOverlap(const CollisionBox& box);

    const btCollisionObject* player = nullptr;
    std::uint16_t mask = 0;
    // The objects found by the current test, in the order Bullet reported them.
    std::vector<const btCollisionObject*> overlaps;
};

} // namespace oru::quor::Collision
