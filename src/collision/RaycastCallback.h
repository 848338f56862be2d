#pragma once

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace oru::quor::Collision {

struct RayHit {
    glm::vec3 worldPoint{0.0f};
    glm::vec3 worldNormal{0.0f}; // of the face the ray entered, pointing back at the ray
    float fraction = 0.0f;       // along the ray, 0 at its start and 1 at its end
    const btCollisionObject* object = nullptr;
};

// Shots. The broadphase hands over its candidates in tree order, so the ray is tested
// exactly against each candidate's box and only the nearest hit is kept. A box that
// contains the ray's start is not hit, as with Bullet's own ray.
class RaycastCallback : public btBroadphaseRayCallback {
  public:
    virtual ~RaycastCallback() = default;

    // The nearest box in mask between from and to.
    std::optional<RayHit> Cast(btBroadphaseInterface& broadphase, const glm::vec3& from, const glm::vec3& to,
                               std::uint16_t mask);

    // Starts a new ray; process then offers it candidates.
    void Reset(const glm::vec3& from, const glm::vec3& to, std::uint16_t mask);
    bool process(const btBroadphaseProxy* proxy) override;

    std::optional<RayHit> nearest;

  private:
    glm::vec3 rayFrom{0.0f};
    glm::vec3 rayTo{0.0f};
    std::uint16_t rayMask = 0;
};

} // namespace oru::quor::Collision
