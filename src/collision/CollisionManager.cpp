#include "collision/CollisionManager.h"

#include "collision/CollisionCategory.h"

#include "oru/pcg/Types.h"
#include "tools/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace oru::quor::Collision {

namespace {

// A level has a few hundred static boxes and one querying box; Bullet's default
// pools of 4096 would take megabytes for nothing.
constexpr int poolSize = 64;

constexpr float playerSize = 0.5f;

// Pushed out of a wall, the player stays this deep in it (as Bullet measures it,
// margin included), so the wall still counts as touched at the next test. Well
// under the 0.025 by which the end of a wall meeting this one hides inside it.
constexpr float contactSkin = 0.01f;
// Movement sinks the player at most one step into a wall; a larger push would be
// no sinking of ours, and could carry the player through another thin wall.
constexpr float maxPush = maxMovementStep;
// A wall, a second wall at a corner, and a third where a frame meets them.
constexpr int pushPasses = 4;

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
    glm::vec3 resolved = position;
    std::vector<glm::vec3> pushedOutOf;
    std::vector<glm::vec3> normals;
    for (int pass = 0; pass <= pushPasses; ++pass) {
        normals = TestCollision(resolved);
        if (pass == 0) {
            collisionResponse = collisionCallback.GetCollisionResponse();
        }
        const ContactSample* deepest = collisionCallback.Deepest(Walls);
        if (pass == pushPasses || deepest == nullptr || deepest->depth <= contactSkin) {
            break;
        }
        pushedOutOf.push_back(deepest->normal);
        resolved -= deepest->normal * std::min(deepest->depth - contactSkin, maxPush);
    }
    for (const glm::vec3& n : pushedOutOf) {
        if (std::none_of(normals.begin(), normals.end(),
                         [&](const glm::vec3& m) { return glm::dot(m, n) > 0.9999f; })) {
            normals.push_back(n);
        }
    }
    contactNormals = std::move(normals);
    contactPush = resolved - position;
}

std::vector<OverlapKind> CollisionManager::TestOverlap(const glm::vec3& position)
{
    overlapCallback.overlaps.clear();
    PlacePlayer(position);
    world->contactTest(player->body.get(), overlapCallback);
    std::vector<OverlapKind> kinds;
    for (const btCollisionObject* object : overlapCallback.overlaps) {
        if (const CollisionBox* box = CollisionBox::FromObject(object)) {
            if (box->roomType == oru::pcg::RoomType::Goal) {
                kinds.push_back(OverlapKind::GoalRoom);
            }
            if (box->category == StartPlane) {
                kinds.push_back(OverlapKind::StartPlane);
            }
        }
    }
    return kinds;
}

StepContacts CollisionManager::TestStep(const glm::vec3& position, bool freeFly, bool testOverlaps)
{
    StepContacts contacts;
    if (!freeFly) {
        TestContacts(position);
        if (testOverlaps) {
            contacts.overlaps = TestOverlap(position);
        }
    }
    contacts.normals = contactNormals;
    contacts.pushOut = freeFly ? glm::vec3(0.0f) : contactPush;
    return contacts;
}

ShotResult CollisionManager::Shoot(const glm::vec3& position, const glm::vec3& front)
{
    LogEvent("Ray Cast");
    ShotResult result;
    const float length = glm::length(front);
    if (!world || length <= 0.0f) {
        return result;
    }
    const glm::vec3 end = position + front / length * shotRange;
    if (const std::optional<RayHit> hit = raycastCallback.Cast(*broadphase, position, end, shotMask)) {
        result.point = hit->worldPoint;
        result.normal = hit->worldNormal;
        const CollisionBox* box = CollisionBox::FromObject(hit->object);
        if (box != nullptr && box->category == Targets) {
            result.kind = ShotResult::Kind::Target;
            result.targetId = box->targetId;
        } else {
            result.kind = ShotResult::Kind::Wall;
        }
    }
    return result;
}

} // namespace oru::quor::Collision
