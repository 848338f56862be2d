#pragma once

#include "collision/CollisionManager.h"
#include "collision/GameStats.h"
#include "collision/RoomBoxes.h"

#include "oru/pcg/Room.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace oru::quor::Collision::Testing {

// Statistics of a new game, with no start time left from earlier tests.
inline void ResetGameStats()
{
    GameStats& stats = GameStats::Instance();
    stats.ResetForNewLevel();
    stats.startTime = {};
    stats.finishTime = {};
    stats.markTargetHit = nullptr;
    stats.sounds = nullptr;
}

// A fresh collision world with the player in it and statistics of a new game.
class CollisionFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetGameStats();
        manager.Init();
    }

    void TearDown() override
    {
        boxes.clear();
        manager.CleanUp();
        ResetGameStats();
    }

    void AddBox(const glm::vec3& position, const glm::vec3& size, std::uint16_t category)
    {
        boxes.push_back(std::make_unique<CollisionBox>(manager.world.get(), position, size, category));
    }

    void AddRoom(const oru::pcg::Room& room) { AddRoomBoxes(*manager.world, room, boxes); }

    // The step test the frame loop hands to the movement code.
    StepTest Stepper(bool freeFly = false)
    {
        return [this, freeFly](const glm::vec3& p) { return manager.TestStep(p, freeFly); };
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
