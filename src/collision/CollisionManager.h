#pragma once

#include "collision/CollisionBox.h"
#include "collision/CollisionCallback.h"
#include "collision/Movement.h"
#include "collision/OverlapCallback.h"
#include "collision/RaycastCallback.h"
#include "collision/ShotResult.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

class btCollisionDispatcher;
class btCollisionWorld;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;

namespace oru::quor::Collision {

// The collision world of the current level and the player's box in it: contact
// tests that stop the player, overlap tests that find the start plane and the goal
// room, and shots. What those mean for the game is the game's to decide.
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
    // The contact test of a frame or a movement step: keeps the contact normals, the
    // push out of walls and the response for the movement that follows.
    // Sliding leaves the player sunk a little into a wall, up to one step's worth,
    // and sunk that far it also touches the hidden ends of the walls that meet this
    // one (a corridor's side wall at a door), whose normals would stop it dead. So
    // the deepest wall contact is undone first and the test repeats: what was only
    // touched through the sunk part is gone, and only what is still touched, or was
    // pushed out of, stops the movement.
    void TestContacts(const glm::vec3& position);
    // Places the player's box at position and lists the start planes and goal-room
    // boxes it overlaps, each box once, in the order found.
    std::vector<OverlapKind> TestOverlap(const glm::vec3& position);
    // The test before each movement step of the frame: contacts, then, when
    // testOverlaps is set, overlaps (in the result's overlaps). With free flight
    // nothing is tested and the last contacts stay.
    StepContacts TestStep(const glm::vec3& position, bool freeFly, bool testOverlaps);

    // A left-button shot from position along front: logs it and says what it meets
    // within range. Walls, floors and ceilings stop the shot; targets behind them
    // are not met.
    ShotResult Shoot(const glm::vec3& position, const glm::vec3& front);

    // Bullet keeps pointers to these, so they are declared before the world and go after it.
    std::unique_ptr<btDefaultCollisionConfiguration> collisionConfiguration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;

    std::unique_ptr<btCollisionWorld> world; // null before Init and after CleanUp
    std::optional<CollisionBox> player;
    OverlapCallback overlapCallback;
    CollisionCallback collisionCallback;
    RaycastCallback raycastCallback;

    // Of the last contact test; kept while free flight skips the tests.
    std::vector<glm::vec3> contactNormals;
    glm::vec3 contactPush{0.0f};
    glm::vec3 collisionResponse{0.0f}; // of the place tested, before any push

  private:
    // CleanUp without its log entry.
    void ReleaseWorld();
    void PlacePlayer(const glm::vec3& position);
};

} // namespace oru::quor::Collision
