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

// What a shot met, for whatever reacts to it besides the game rules (sound, effects).
struct ShotResult {
    enum class Kind {
        Target,           // a target not hit before
        TargetAlreadyHit, // a target shot earlier, which counts as a hit again
        Wall,             // a wall, floor or ceiling nearer than any target
        Nothing,          // nothing within range
    };
    Kind kind = Kind::Nothing;
    glm::vec3 point{0.0f};  // where the ray entered what it met; zero for Nothing
    glm::vec3 normal{0.0f}; // of the face it entered, pointing back at the shooter
    // A target met before the game has started is not registered: nothing is
    // logged or marked, and Kind still says what the ray met.
    bool registered = false;
};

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
    // The contact test of a frame or a movement step: keeps the contact normals, the
    // push out of walls and the response for the movement that follows.
    // Sliding leaves the player sunk a little into a wall, up to one step's worth,
    // and sunk that far it also touches the hidden ends of the walls that meet this
    // one (a corridor's side wall at a door), whose normals would stop it dead. So
    // the deepest wall contact is undone first and the test repeats: what was only
    // touched through the sunk part is gone, and only what is still touched, or was
    // pushed out of, stops the movement.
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

    // A left-button shot from position along front: logs it, registers the target
    // it meets within range once the game has started, and counts the shot. Walls,
    // floors and ceilings stop the shot; targets behind them are not hit. The shot,
    // a registered hit and a wall's impact are played through sounds.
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
    bool showHits = true;
    int hitMarkerModel = -1; // model-registry handle, drawn at every point of raycastCallback.hits

    // Of the last contact test; kept while free flight skips the tests.
    std::vector<glm::vec3> contactNormals;
    glm::vec3 contactPush{0.0f};
    glm::vec3 collisionResponse{0.0f}; // of the place tested, before any push

    // Hears every shot and every registered hit; null: silence.
    Audio::GameSounds* sounds = nullptr;

  private:
    void PlayOutcome(const ShotResult& result) const;
    // CleanUp without its log entry.
    void ReleaseWorld();
    void PlacePlayer(const glm::vec3& position);
};

} // namespace oru::quor::Collision
