#pragma once

#include "collision/CollisionManager.h"
#include "collision/RoomBoxes.h"
#include "game/GameSession.h"

#include "oru/pcg/Room.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace oru::quor::Collision::Testing {

using Outcome = Game::ShotVerdict::Outcome;

// Hears which targets the game marks hit.
class TargetHits : public Game::GameListener {
  public:
    void OnTargetHit(std::int32_t id) override
    {
        marked.push_back(id);
        if (onTargetHit) {
            onTargetHit(id);
        }
    }
    std::vector<std::int32_t> marked;
    std::function<void(std::int32_t)> onTargetHit;
};

// A fresh collision world with the player in it and a new game on it, wired as
// the frame loop and the input wire them: the world says what was touched or
// met, the game decides what it means.
class CollisionFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // No history file is written by these games.
        game.AddListener(targetHits);
        manager.Init();
    }

    void TearDown() override
    {
        boxes.clear();
        manager.CleanUp();
        game.RemoveListener(targetHits);
    }

    // A game of its own: nothing started, nothing counted, no targets.
    void ResetGameStats() { Stats() = Game::GameStats(); }
    Game::GameStats& Stats() { return game.MutableStats(); }
    void AddTargetEntry(std::int32_t id) { Stats().targets.push_back({id, false}); }

    // A left-button shot as the input fires it.
    Game::ShotVerdict Shoot(const glm::vec3& from, const glm::vec3& front)
    {
        return game.Shoot(from, manager.Shoot(from, front));
    }
    // The overlap test of a frame, applied to the game.
    void TestOverlap(const glm::vec3& position) { game.ApplyOverlaps(manager.TestOverlap(position)); }
    // The test before a movement step, as the frame loop makes it.
    StepContacts TestStep(const glm::vec3& position, bool freeFly)
    {
        StepContacts contacts = manager.TestStep(position, freeFly, !game.Finished());
        game.ApplyOverlaps(contacts.overlaps);
        contacts.halt = game.Finished();
        return contacts;
    }

    void AddBox(const glm::vec3& position, const glm::vec3& size, std::uint16_t category)
    {
        boxes.push_back(std::make_unique<CollisionBox>(manager.world.get(), position, size, category));
    }

    void AddRoom(const oru::pcg::Room& room) { AddRoomBoxes(*manager.world, room, boxes); }

    // The step test the frame loop hands to the movement code.
    StepTest Stepper(bool freeFly = false)
    {
        return [this, freeFly](const glm::vec3& p) { return TestStep(p, freeFly); };
    }

    // Walks with the held keys for a number of frames of deltaTime seconds at the
    // default walking speed, as the frame loop moves the camera.
    glm::vec3 Walk(glm::vec3 position, const glm::vec3& front, int frames, float deltaTime = 0.3f,
                   MovementKeys keys = {.forward = true})
    {
        const glm::vec3 right = glm::normalize(glm::cross(front, glm::vec3(0.0f, 1.0f, 0.0f)));
        for (int frame = 0; frame < frames; ++frame) {
            position = MovePlayer({position, front, right, walkingSpeed, deltaTime, keys, false}, Stepper());
        }
        return position;
    }

    static constexpr float walkingSpeed = 17.5f;

    // Its history goes to a file no test reads, in the test's working folder.
    Game::GameSession game{"collision-tests-history.csv"};
    TargetHits targetHits;
    CollisionManager manager;
    CollisionBoxList boxes;
};

inline oru::pcg::Room MakeRoom(std::int32_t type, std::vector<oru::pcg::DoorDirection> doors,
                               oru::pcg::Vec3 centre = {0.0f, 0.0f, 0.0f}, float width = 20.0f, float depth = 30.0f,
                               float height = 5.0f)
{
    oru::pcg::Room room;
    room.centre = centre;
    room.width = width;
    room.depth = depth;
    room.height = height;
    room.type = type;
    room.doors = std::move(doors);
    return room;
}

} // namespace oru::quor::Collision::Testing
