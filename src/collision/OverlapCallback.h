#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace oru::quor::Collision {

// Finds every box the player overlaps, each once.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
  public:
    virtual ~OverlapCallback() = default;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int partId0, int index0,
                             const btCollisionObjectWrapper* object1, int partId1, int index1) override;

    const btCollisionObject* player = nullptr;
    std::uint16_t mask = 0;
    // The objects found by the current test, in the order Bullet reported them.
    std::vector<const btCollisionObject*> overlaps;
};

} // namespace oru::quor::Collision
