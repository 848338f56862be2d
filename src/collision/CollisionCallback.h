#pragma once

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace oru::quor::Collision {

struct ContactSample {
    glm::vec3 worldPoint{0.0f};
    glm::vec3 normal{0.0f};     // from the player into the obstacle
    float depth = 0.0f;         // how far the player is inside the obstacle along normal
    std::uint16_t category = 0; // of the obstacle
};

// Collects the player's contacts of one test. Only boxes in the callback's mask
// count, and only points that really overlap (Bullet also reports separated pairs).
class CollisionCallback : public btCollisionWorld::ContactResultCallback {
  public:
    virtual ~CollisionCallback() = default;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int partId0, int index0,
                             const btCollisionObjectWrapper* object1, int partId1, int index1) override;

    // Each contact normal once. Movement removes the part along each of them.
    std::vector<glm::vec3> GetContactNormals() const;
    // The deepest sample among obstacles of the given categories, or null.
    const ContactSample* Deepest(std::uint16_t categories) const;
    // One vector for the whole contact set: zero without contacts, the normal when
    // every sample shares it, else the normalised sum of the distinct normals (zero
    // when they cancel out). Never NaN.
    glm::vec3 GetCollisionResponse() const;

    const btCollisionObject* player = nullptr;
    std::uint16_t mask = 0;
    std::vector<ContactSample> contacts;
};

} // namespace oru::quor::Collision
