#include "GeneratedFloor.h"

#include "collision/CollisionCategory.h"
#include "collision/Movement.h"
#include "support/DoorDirection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

// Walks and shots over floors the generator really makes, with every wall, door
// frame and corridor where the game puts them.

namespace oru::quor::Collision::Testing {
namespace {

using oru::pcg::DoorDirection;

constexpr float degreesToRadians = 0.017453292f;

glm::vec3 FrontOfYaw(float yaw)
{
    return {std::cos(yaw * degreesToRadians), 0.0f, std::sin(yaw * degreesToRadians)};
}

std::string Describe(const glm::vec3& p)
{
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return text.str();
}

class FloorWalkTest : public FloorFixture {
  protected:
    // Holds W facing front for up to seconds of frames of deltaTime, until the
    // player is past plane (a point on it and its normal) by beyond. Every frame
    // must end on the floor plan at eye height. Returns the end position.
    glm::vec3 WalkPast(glm::vec3 position, const glm::vec3& front, float deltaTime, float seconds,
                       const glm::vec3& planePoint, const glm::vec3& planeNormal, float beyond)
    {
        const glm::vec3 right = glm::normalize(glm::cross(front, glm::vec3(0.0f, 1.0f, 0.0f)));
        // Entering the goal room ends the game, which stops movement: not what is tried here.
        const StepTest test = [this](const glm::vec3& p) {
            StepContacts contacts = TestStep(p, false);
            contacts.halt = false;
            return contacts;
        };
        const int frames = static_cast<int>(std::ceil(seconds / deltaTime));
        for (int frame = 0; frame < frames; ++frame) {
            position = MovePlayer({position, front, right, walkingSpeed, deltaTime, {.forward = true}, false}, test);
            const bool finite = std::isfinite(position.x) && std::isfinite(position.z);
            if (!finite || position.y != 0.0f || RoomAt(rooms, position, -1e-3f) == rooms.size()) {
                ADD_FAILURE() << "left the floor at " << Describe(position);
                return position;
            }
            if (glm::dot(position - planePoint, planeNormal) > beyond) {
                break;
            }
        }
        return position;
    }
};

TEST_F(FloorWalkTest, SlidingAlongAWallIntoADoorGoesThroughAtAnyFrameRate)
{
    // Seed 1: the west wall of the room at (152.5, 29.5) has its door at z = 0,
    // where a corridor leads on west. Facing slightly into the wall, the player
    // slides along it from either side into the door frame.
    BuildFloor(1);
    const glm::vec3 door(131.5f, 0.0f, 0.0f);
    const struct {
        glm::vec3 start;
        float yaw;
    } walks[] = {{{134.4f, 0, 12.4f}, 190.0f}, {{134.4f, 0, -12.4f}, 170.0f}};
    for (const float deltaTime : {1.0f / 60.0f, 0.3f}) {
        for (const auto& walk : walks) {
            SCOPED_TRACE("yaw " + std::to_string(walk.yaw) + ", frames of " + std::to_string(deltaTime) + " s");
            const std::size_t from = RoomAt(rooms, walk.start);
            ASSERT_LT(from, rooms.size());
            const glm::vec3 end = WalkPast(walk.start, FrontOfYaw(walk.yaw), deltaTime, 10.0f, door, {-1, 0, 0}, 1.0f);
            EXPECT_LT(end.x, door.x - 1.0f) << "stopped at " << Describe(end);
            EXPECT_NE(RoomAt(rooms, end), from) << Describe(end);
        }
    }
}

TEST_F(FloorWalkTest, EveryDoorIsPassedFromEveryAngleAndSide)
{
    for (const std::uint32_t seed : {1u, 777u, 42u}) {
        BuildFloor(seed);
        int walks = 0;
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const oru::pcg::Room& room = rooms[r];
            for (const DoorDirection door : room.doors) {
                const glm::vec3 out = oru::quor::Testing::DoorOutwards(door);
                const glm::vec3 along(out.z, 0.0f, -out.x);
                const float half = (out.x != 0.0f ? room.width : room.depth) / 2.0f;
                const glm::vec3 doorCentre = glm::vec3(room.centre[0], 0.0f, room.centre[2]) + out * half;
                // Where an ordinary room has a wall beside its door, the walk meets
                // it two units before the gap and slides along it into the frame;
                // other rooms have no wall there, so their walks aim at the middle.
                const float wallBeforeGap = room.type == oru::pcg::RoomType::Ordinary ? 3.5f : 0.0f;
                for (int degrees = 5; degrees <= 85; degrees += 5) {
                    for (const float side : {1.0f, -1.0f}) {
                        const float angle = static_cast<float>(degrees) * degreesToRadians;
                        const glm::vec3 heading = out * std::sin(angle) + along * (side * std::cos(angle));
                        const glm::vec3 aim = doorCentre - along * (side * wallBeforeGap);
                        // From up to 6 units away, as far as the room allows.
                        float distance = 6.0f;
                        while (distance > 0.5f && !InsideRoom(room, aim - heading * distance, 0.3f)) {
                            distance -= 0.25f;
                        }
                        if (distance <= 0.5f) {
                            continue; // a corridor too narrow for so flat an angle
                        }
                        for (const float deltaTime : {1.0f / 60.0f, 0.3f}) {
                            SCOPED_TRACE("seed " + std::to_string(seed) + ", room " + std::to_string(r) + ", door " +
                                         std::to_string(door) + ", " + std::to_string(degrees) + " degrees, side " +
                                         std::to_string(side) + ", frames of " + std::to_string(deltaTime) + " s");
                            const glm::vec3 end =
                                WalkPast(aim - heading * distance, heading, deltaTime, 8.0f, doorCentre, out, 0.6f);
                            ASSERT_GT(glm::dot(end - doorCentre, out), 0.6f) << "stopped at " << Describe(end);
                            ++walks;
                        }
                    }
                }
            }
        }
        EXPECT_GT(walks, 400) << "seed " << seed;
    }
}

TEST_F(FloorFixture, ShotAtATargetBehindTwoWallsMeetsTheFirstWall)
{
    // Seed 1, in the room at (152.5, 29.5) facing west 3 units from its wall: the
    // target of the room beyond the corridor is in line, 23 units away.
    BuildFloor(1);
    std::int32_t id = 0;
    for (const oru::pcg::Room& room : rooms) {
        for (const oru::pcg::Target& target : room.targets) {
            // Larger than either model's box, so nothing is missed by being small.
            AddTargetBox(*manager.world, {target.position[0], target.position[1], target.position[2]}, glm::vec3(2.0f),
                         id, boxes);
            AddTargetEntry(id++);
        }
    }
    testing::internal::CaptureStdout();
    Stats().Start();
    testing::internal::GetCapturedStdout();

    const glm::vec3 eye(134.8f, 0.0f, 5.7f);
    const Game::ShotVerdict shot = Shoot(eye, FrontOfYaw(180.0f));
    EXPECT_EQ(shot.outcome, Outcome::Wall);
    EXPECT_NEAR(shot.point.x, 131.525f, 1e-3f);
    EXPECT_EQ(Stats().hitCount, 0);
    EXPECT_TRUE(game.HitMarkers().empty());
    EXPECT_EQ(Stats().shotCount, 1);
}

} // namespace
} // namespace oru::quor::Collision::Testing
