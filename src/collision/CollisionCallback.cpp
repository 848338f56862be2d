/*
 * Gathers the player's overlapping contact points during a Bullet contact test and condenses them
 * into distinct normals, a deepest sample or one response vector. Bullet asks needsCollision about
 * each candidate and hands the resulting points to addSingleResult. Samples pile up in contacts
 * until the caller clears them, so that has to happen before each new test, and player and mask
 * must be set by then.
 */
#include "collision/CollisionCallback.h"

#include <algorithm>

namespace oru::quor::Collision {

namespace {

// Normals of axis-aligned boxes agree to far better than this when they are the same face.
constexpr float sameNormalTolerance = 1e-4f;

glm::vec3 ToGlm(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

bool SameNormal(const glm::vec3& a, const glm::vec3& b)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(sameNormalTolerance)));
}

} // namespace

bool CollisionCallback::needsCollision(btBroadphaseProxy* proxy) const
{
    // Bullet ignores the queried object's own filter, so the mask is applied here.
    return (proxy->m_collisionFilterGroup & mask) != 0;
}

btScalar CollisionCallback::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int, int,
                                            const btCollisionObjectWrapper* object1, int, int)
{
    if (point.getDistance() >= 0) {
        return 0;
    }
    // Bullet's normal points from object 1 towards object 0, and the player may be either.
    glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
    const btCollisionObject* other = object1->getCollisionObject();
    // As object 0, the player standing on a floor gets Bullet's normal (0, 1, 0), which is flipped
    // to (0, -1, 0), into the floor. As object 1 the normal already points into the obstacle.
    if (object0->getCollisionObject() == player) {
        normal = -normal;
    } else {
        other = object0->getCollisionObject();
    }
    const float depth = -point.getDistance();
    const auto category = static_cast<std::uint16_t>(other->getBroadphaseHandle()->m_collisionFilterGroup);
    // Both ends of the overlap are stored with the same normal and depth, so one contact adds two
    // samples.
    contacts.push_back({ToGlm(point.getPositionWorldOnA()), normal, depth, category});
    contacts.push_back({ToGlm(point.getPositionWorldOnB()), normal, depth, category});
    return 0;
}

const ContactSample* CollisionCallback::Deepest(std::uint16_t categories) const
{
    const ContactSample* deepest = nullptr;
    for (const ContactSample& sample : contacts) {
        // The strict comparison keeps the first of equally deep samples. The result points into
        // contacts and is valid only until that vector changes.
        if ((sample.category & categories) != 0 && (deepest == nullptr || sample.depth > deepest->depth)) {
            deepest = &sample;
        }
    }
    return deepest;
}

std::vector<glm::vec3> CollisionCallback::GetContactNormals() const
{
    std::vector<glm::vec3> normals;
    for (const ContactSample& sample : contacts) {
        const bool known = std::any_of(normals.begin(), normals.end(),
                                       [&](const glm::vec3& n) { return SameNormal(n, sample.normal); });
        if (!known) {
            normals.push_back(sample.normal);
        }
    }
    return normals;
}

glm::vec3 CollisionCallback::GetCollisionResponse() const
{
    const std::vector<glm::vec3> normals = GetContactNormals();
    if (normals.empty()) {
        return glm::vec3(0.0f);
    }
    if (normals.size() == 1) {
        return normals.front();
    }
    glm::vec3 sum(0.0f);
    for (const glm::vec3& n : normals) {
        sum += n;
    }
    const float length = glm::length(sum);
    // Normals (1, 0, 0) and (0, 0, 1) sum to length 1.414 and give about (0.707, 0, 0.707).
    // Opposite walls sum to zero, which must not be divided by.
    return length > sameNormalTolerance ? sum / length : glm::vec3(0.0f);
}

} // namespace oru::quor::Collision
