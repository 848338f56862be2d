#include "collision/CollisionManager.h"

#include "audio/GameSounds.h"
#include "collision/CollisionCategory.h"
#include "collision/GameStats.h"
#include "tools/Log.h"

#include <btBulletCollisionCommon.h>

namespace oru::quor::Collision {

namespace {

// A level has a few hundred static boxes and one querying box; Bullet's default
// pools of 4096 would take megabytes for nothing.
constexpr int poolSize = 64;

constexpr float playerSize = 0.5f;

// Whether the target whose box the shot reached was hit before this shot.
bool TargetHitBefore(const RayHit& hit)
{
    const CollisionBox* box = CollisionBox::FromObject(hit.object);
    if (box == nullptr) {
        return false;
    }
    for (const GameStats::TargetEntry& entry : GameStats::Instance().targets) {
        if (entry.id == box->targetId && entry.hit) {
            return true;
        }
    }
    return false;
}

} // namespace

CollisionManager::CollisionManager() = default;

CollisionManager::~CollisionManager()
{
    // A world is left here only when a fatal start-up error ended the process
    // before the frame loop released it. It goes without a log entry: the
    // renderer's destructor, which releases this manager, has already written
    // the run's last one.
    ReleaseWorld();
}

void CollisionManager::Init()
{
    CleanUp();
    LogEvent("Init ReactPhysics 3D Engine");

    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = poolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = poolSize;
    collisionConfiguration = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<btCollisionDispatcher>(collisionConfiguration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    world = std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), collisionConfiguration.get());

    player.emplace(world.get(), glm::vec3(0.0f), glm::vec3(playerSize), Walls);
    player->SetCategory(Player, playerCollisionMask);
    player->userData = "player";

    collisionCallback.player = player->body.get();
    collisionCallback.mask = movementBlockingMask;
    overlapCallback.player = player->body.get();
    overlapCallback.mask = overlapMask;
}

void CollisionManager::CleanUp()
{
    if (!world) {
        return;
    }
    LogEvent("CleanUp of ReactPhysics3D related stuff");
    ReleaseWorld();
}

void CollisionManager::ReleaseWorld()
{
    if (!world) {
        return;
    }
    player.reset();
    // Whatever the scene has not released yet leaves the world with it.
    while (world->getNumCollisionObjects() > 0) {
        btCollisionObject* object = world->getCollisionObjectArray()[world->getNumCollisionObjects() - 1];
        if (CollisionBox* box = CollisionBox::FromObject(object)) {
            box->Detach();
        } else {
            world->removeCollisionObject(object);
        }
    }
    collisionCallback.player = nullptr;
    collisionCallback.contacts.clear();
    overlapCallback.player = nullptr;
    overlapCallback.overlaps.clear();
    world.reset();
    broadphase.reset();
    dispatcher.reset();
    collisionConfiguration.reset();
}

void CollisionManager::PlacePlayer(const glm::vec3& position)
{
    // Only the player's own queries look for it, and contactTest computes its bounds
    // itself, so the broadphase entry is not refreshed.
    player->body->getWorldTransform().setOrigin(btVector3(position.x, position.y, position.z));
}

std::vector<glm::vec3> CollisionManager::TestCollision(const glm::vec3& position)
{
    collisionCallback.contacts.clear();
    PlacePlayer(position);
    world->contactTest(player->body.get(), collisionCallback);
    return collisionCallback.GetContactNormals();
}

void CollisionManager::TestContacts(const glm::vec3& position)
{
    contactNormals = TestCollision(position);
    collisionResponse = collisionCallback.GetCollisionResponse();
}

void CollisionManager::TestOverlap(const glm::vec3& position)
{
    overlapCallback.overlaps.clear();
    PlacePlayer(position);
    world->contactTest(player->body.get(), overlapCallback);
    for (const btCollisionObject* object : overlapCallback.overlaps) {
        if (const CollisionBox* box = CollisionBox::FromObject(object)) {
            overlapCallback.notifyOverlap(*box);
        }
    }
}

StepContacts CollisionManager::TestStep(const glm::vec3& position, bool freeFly)
{
    GameStats& stats = GameStats::Instance();
    if (!freeFly) {
        TestContacts(position);
        if (!stats.finished) {
            TestOverlap(position);
        }
    }
    return {contactNormals, stats.finished};
}

void CollisionManager::Shoot(const glm::vec3& position, const glm::vec3& front)
{
    LogEvent("Ray Cast");
    if (sounds != nullptr) {
        sounds->PlayShot(position);
    }
    const float length = glm::length(front);
    if (world && length > 0.0f) {
        const glm::vec3 end = position + front / length * shotRange;
        if (const std::optional<RayHit> hit = raycastCallback.Cast(*broadphase, position, end, shotMask)) {
            const bool hitBefore = TargetHitBefore(*hit);
            raycastCallback.notifyRaycastHit(*hit);
            // Only a hit the game registers is heard, as only it leaves a marker.
            if (sounds != nullptr && GameStats::Instance().started) {
                sounds->PlayHit(hit->worldPoint, hitBefore);
            }
        }
    }
    ++GameStats::Instance().shotCount;
}

} // namespace oru::quor::Collision
