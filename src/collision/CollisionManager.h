#pragma once

#include "collision/CollisionBox.h"
#include "collision/CollisionCallback.h"
#include "collision/Movement.h"
#include "collision/OverlapCallback.h"
#include "collision/RaycastCallback.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

class btCollisionDispatcher;
class btCollisionWorld;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;

namespace oru::quor::Audio {
class GameSounds;
}

namespace oru::quor::Collision {

// Length of a shot.
inline constexpr float shotRange = 25.0f;

// The collision world of the current level and the player's box in it: contact
// tests that stop the player, overlap tests that start and finish the game, and shots.
class CollisionManager {
  public:
    CollisionManager();
    ~CollisionManager();

    CollisionManager(const CollisionManager&) = delete;
    CollisionManager& operator=(const CollisionManager&) = delete;

    // A new world holding only the player's box. The scene then adds the level's
    // boxes to world.
    void Init();
    // Releases the player's box and the world. Boxes the scene still holds are taken
    // out of the world first, so they can be released after it.
    void CleanUp();

    // Places the player's box at position and collects what it touches among walls
    // and targets; returns each contact normal once, pointing into the obstacle.
    std::vector<glm::vec3> TestCollision(const glm::vec3& position);
    // The contact test of a frame or a movement step: keeps the contact normals and
    // the response for the movement that follows.
    void TestContacts(const glm::vec3& position);
    // Places the player's box at position and applies the start plane and goal room
    // rules to every box it overlaps.
    void TestOverlap(const glm::vec3& position);
    // The test before each movement step of the frame: contacts, then, while the game
    // runs, overlaps. With free flight nothing is tested and the last contacts stay.
    StepContacts TestStep(const glm::vec3& position, bool freeFly);

    // Registers the hit-marker sphere once per run and keeps its handle in
    // hitMarkerModel. Needs a current GL context.
    void LoadHitMarkerModel();

    // A left-button shot from position along front: logs it, registers the nearest
    // target hit within range once the game has started, and counts the shot.
    // Both the shot and a registered hit are played through sounds.
    void Shoot(const glm::vec3& position, const glm::vec3& front);

    // Bullet keeps pointers to these, so they are declared before the world and go after it.
    std::unique_ptr<btDefaultCollisionConfiguration> collisionConfiguration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;

    std::unique_ptr<btCollisionWorld> world; // null before Init and after CleanUp
    std::optional<CollisionBox> player;
    OverlapCallback overlapCallback;
    CollisionCallback collisionCallback;
    RaycastCallback raycastCallback;
    bool showHits = true;
    int hitMarkerModel = -1; // model-registry handle, drawn at every point of raycastCallback.hits

    // Of the last contact test; kept while free flight skips the tests.
    std::vector<glm::vec3> contactNormals;
    glm::vec3 collisionResponse{0.0f};

    // Hears every shot and every registered hit; null: silence.
    Audio::GameSounds* sounds = nullptr;

  private:
    // CleanUp without its log entry.
    void ReleaseWorld();
    void PlacePlayer(const glm::vec3& position);
};

} // namespace oru::quor::Collision
