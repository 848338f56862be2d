#include "CollisionFixture.h"

#include "collision/CollisionCategory.h"
#include "collision/LevelCollision.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace oru::quor::Collision::Testing {
namespace {

using oru::pcg::DoorDirection;
using oru::pcg::RoomType;

// A level as the scene holds it, without anything drawn: per room its record, its
// boxes and its targets.
struct HandBuiltRoom {
    oru::pcg::Room room;
    CollisionBoxList boxes;
    std::vector<SceneTarget> targets;
};

oru::pcg::Target StillTarget(float x, float z)
{
    oru::pcg::Target target{oru::pcg::TargetMovement(std::uint8_t{3}, 0.0f)};
    target.position = {x, 0.0f, z};
    return target;
}

class LevelCollisionTest : public CollisionFixture {
  protected:
    // Start room, then an ordinary room with two targets, a corridor, a second
    // ordinary room with one target, and the goal room: a straight floor along -z.
    void SetUp() override
    {
        CollisionFixture::SetUp();
        level.resize(5);
        level[0].room = MakeRoom(RoomType::Start, {DoorDirection::NegativeZ}, {0, 0, 21}, 12, 12);
        level[1].room = MakeRoom(RoomType::Ordinary, {DoorDirection::PositiveZ, DoorDirection::NegativeZ}, {0, 0, 0});
        level[2].room =
            MakeRoom(RoomType::Corridor, {DoorDirection::PositiveZ, DoorDirection::NegativeZ}, {0, 0, -20}, 3, 10);
        level[3].room = MakeRoom(RoomType::Ordinary, {DoorDirection::PositiveZ, DoorDirection::NegativeZ}, {0, 0, -40});
        level[4].room = MakeRoom(RoomType::Goal, {DoorDirection::PositiveZ}, {0, 0, -60}, 10, 10);
        level[1].targets.emplace_back(0, StillTarget(-6, -5));
        level[1].targets.emplace_back(1, StillTarget(6, 5));
        level[3].targets.emplace_back(0, StillTarget(-6, -40));
        for (HandBuiltRoom& room : level) {
            rooms.push_back({&room.room, &room.boxes, &room.targets});
        }
    }

    void TearDown() override
    {
        ReleaseCollisionBoxes(rooms);
        CollisionFixture::TearDown();
    }

    void Build()
    {
        // Boxes of 2, raised as far as the model is lowered, as the registry's models give them.
        AddCollisionToRooms(*manager.world, rooms, [](const SceneTarget& target) {
            return TargetBoxShape{{2, 2, 2}, 1, target.GetModelChoice().offset.y};
        });
        for (const RoomCollision& room : rooms) {
            for (const SceneTarget& target : *room.sceneTargets) {
                AddTargetEntry(static_cast<std::int32_t>(target.id));
            }
        }
        targetHits.onTargetHit = [this](std::int32_t id) { MarkFirstTargetHit(rooms, id); };
    }

    std::vector<HandBuiltRoom> level;
    std::vector<RoomCollision> rooms;
};

std::size_t CountCategory(const CollisionBoxList& boxes, std::uint16_t category)
{
    return static_cast<std::size_t>(
        std::count_if(boxes.begin(), boxes.end(), [&](const auto& box) { return box->category == category; }));
}

TEST_F(LevelCollisionTest, EveryRoomGetsItsBoxesAndTargetsTakeLevelWideIds)
{
    Build();

    for (const HandBuiltRoom& room : level) {
        SCOPED_TRACE(room.room.type);
        EXPECT_EQ(CountCategory(room.boxes, Walls), RoomWallPlacements(room.room).size());
    }
    EXPECT_EQ(CountCategory(level[0].boxes, RoomVolume), 1u);
    EXPECT_EQ(CountCategory(level[0].boxes, StartPlane), 1u);
    EXPECT_EQ(CountCategory(level[4].boxes, RoomVolume), 1u);
    EXPECT_EQ(level[1].boxes.size(), RoomWallPlacements(level[1].room).size()) << "no volume in ordinary rooms";

    // Ids run over the whole level in room order; each target owns one box that carries it.
    const std::vector<const SceneTarget*> targets{&level[1].targets[0], &level[1].targets[1], &level[3].targets[0]};
    for (std::size_t id = 0; id < targets.size(); ++id) {
        EXPECT_EQ(targets[id]->id, id);
        ASSERT_EQ(targets[id]->collisionBoxes.size(), 1u);
        EXPECT_EQ(targets[id]->collisionBoxes[0]->targetId, static_cast<std::int32_t>(id));
        EXPECT_EQ(targets[id]->collisionBoxes[0]->category, Targets);
    }
}

TEST_F(LevelCollisionTest, AShotMarksTheTargetItHitAndNoOther)
{
    Build();
    Stats().Start();

    // Across the first room at its second target, then the third from the second room.
    Shoot({0, 0, 5}, {1, 0, 0});
    EXPECT_FALSE(level[1].targets[0].hit);
    EXPECT_TRUE(level[1].targets[1].hit);
    EXPECT_FALSE(level[3].targets[0].hit);

    Shoot({0, 0, -40}, {-1, 0, 0});
    EXPECT_TRUE(level[3].targets[0].hit);
    EXPECT_FALSE(Stats().allTargetsHit);

    Shoot({0, 0, -5}, {-1, 0, 0});
    EXPECT_TRUE(level[1].targets[0].hit);
    EXPECT_TRUE(Stats().allTargetsHit);
    EXPECT_NE(
        Stats().GetStatsString().find("Hit Ration: 3/3 Target Completion Ratio: 3/3 Completed: yes"),
        std::string::npos);
}

TEST_F(LevelCollisionTest, OnlyTheFirstTargetWithAnIdIsMarked)
{
    Build();
    // Ids are unique once the world is built; a level whose targets were never
    // given theirs still has the per-room ones, repeated from room to room.
    level[3].targets[0].id = 1;
    MarkFirstTargetHit(rooms, 1);
    EXPECT_TRUE(level[1].targets[1].hit);
    EXPECT_FALSE(level[3].targets[0].hit);
    MarkFirstTargetHit(rooms, 7);
    EXPECT_FALSE(level[1].targets[0].hit);
}

TEST_F(LevelCollisionTest, WalkingTheFloorStartsAndFinishesTheGame)
{
    Build();
    const Game::GameStats& stats = Stats();
    // The start pose faces the door, one unit behind the start room's centre.
    glm::vec3 position = Walk({0, 0, 22}, {0, 0, -1}, 4);
    EXPECT_TRUE(stats.started);
    EXPECT_FALSE(stats.finished);
    // On through both door gaps and the corridor; the goal room stops the walk.
    position = Walk(position, {0, 0, -1}, 40);
    EXPECT_TRUE(stats.finished);
    // Movement ends on entering the goal room (its volume begins at z = -55), not at its back wall.
    EXPECT_GT(position.z, -55.5f);
    EXPECT_NE(stats.GetStatsString().find("Target Completion Ratio: 0/3 Completed: no"), std::string::npos);
}

TEST_F(LevelCollisionTest, ReleasingTheLevelEmptiesEveryList)
{
    Build();
    ReleaseCollisionBoxes(rooms);
    for (const HandBuiltRoom& room : level) {
        EXPECT_TRUE(room.boxes.empty());
        for (const SceneTarget& target : room.targets) {
            EXPECT_TRUE(target.collisionBoxes.empty());
        }
    }
    // Only the player is left in the world.
    EXPECT_EQ(manager.world->getNumCollisionObjects(), 1);
}

} // namespace
} // namespace oru::quor::Collision::Testing
