/*
 * Registers an axis-aligned box as a static Bullet object and keeps it in its collision world
 * until Detach or destruction. The object's user pointer leads back to the box, so whatever a
 * Bullet query finds can be turned into a CollisionBox. The world pointer doubles as the
 * registration flag: once it is null, moving the box changes only its transform.
 */
#include "collision/CollisionBox.h"

#include <btBulletCollisionCommon.h>

namespace oru::quor::Collision {

namespace {

// Bullet's default margin rounds box corners: a push into a wall's end then comes
// out diagonal and too shallow.
constexpr float boxMargin = 0.001f;
// Boxes other than the player's collide with everything.
constexpr int allCategories = 0xFFFF;

btVector3 ToBullet(const glm::vec3& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

// Bullet's box shape takes half extents, so a full size of 0.5 reaches 0.25 to each side of the
// centre. Shape and transform are set before the object is added, because the world computes its
// broadphase bounds from them at that moment.
CollisionBox::CollisionBox(btCollisionWorld* collisionWorld, const glm::vec3& centre, const glm::vec3& fullSize,
                           std::uint16_t boxCategory)
    : world(collisionWorld), body(std::make_unique<btCollisionObject>()),
      shape(std::make_unique<btBoxShape>(ToBullet(fullSize * 0.5f))), position(centre), size(fullSize),
      category(boxCategory)
{
    shape->setMargin(boxMargin);
    body->setCollisionShape(shape.get());
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(ToBullet(centre));
    body->setWorldTransform(transform);
    body->setUserPointer(this);
    world->addCollisionObject(body.get(), boxCategory, allCategories);
}

CollisionBox::~CollisionBox()
{
    // Must run before the members are destroyed, or the world would keep a pointer to a deleted
    // object. After an earlier Detach it does nothing.
    Detach();
}

CollisionBox* CollisionBox::FromObject(const btCollisionObject* object)
{
    return object != nullptr ? static_cast<CollisionBox*>(object->getUserPointer()) : nullptr;
}

void CollisionBox::Detach()
{
    if (world != nullptr) {
        world->removeCollisionObject(body.get());
        world = nullptr;
    }
}

void CollisionBox::SetPosition(const glm::vec3& centre)
{
    body->getWorldTransform().setOrigin(ToBullet(centre));
    if (world != nullptr) {
        world->updateSingleAabb(body.get());
    }
}

glm::vec3 CollisionBox::GetCurrentPosition() const
{
    const btVector3& origin = body->getWorldTransform().getOrigin();
    return {origin.x(), origin.y(), origin.z()};
}

void CollisionBox::SetCategory(std::uint16_t newCategory, std::uint16_t mask)
{
    category = newCategory;
    // The handle exists only while the object is in a world; after Detach only category changes.
    if (btBroadphaseProxy* proxy = body->getBroadphaseHandle()) {
        proxy->m_collisionFilterGroup = newCategory;
        proxy->m_collisionFilterMask = mask;
    }
}

} // namespace oru::quor::Collision
