/*
 * Checks a collision world's life from Init to CleanUp: the player's box is in it from the start,
 * and wall boxes held by the caller may outlive it.
 */
#include "CollisionFixture.h"

#include "collision/CollisionCategory.h"

#include <gtest/gtest.h>

namespace oru::quor::Collision::Testing {
namespace {

TEST(CollisionManager, PlayerBoxIsSetUpByInit)
{
    CollisionManager manager;
    EXPECT_EQ(manager.world, nullptr);
    manager.Init();
    ASSERT_NE(manager.world, nullptr);
    ASSERT_TRUE(manager.player.has_value());
    EXPECT_EQ(manager.player->userData, "player");
    EXPECT_EQ(manager.player->body->getBroadphaseHandle()->m_collisionFilterGroup, Player);
    EXPECT_EQ(manager.player->body->getBroadphaseHandle()->m_collisionFilterMask, 59);
    // The player's box alone: rooms are added by the caller after Init.
    EXPECT_EQ(manager.world->getNumCollisionObjects(), 1);
}

TEST(CollisionManager, RebuildingAndCleaningUpLeaveHeldBoxesSafeToRelease)
{
    CollisionManager manager;
    manager.Init();
    CollisionBoxList boxes;
    AddRoomBoxes(*manager.world, MakeRoom(oru::pcg::RoomType::Start, {oru::pcg::DoorDirection::PositiveZ}), boxes);
    // A new level while the old boxes are still held, then the end of the run.
    manager.Init();
    // The room's boxes went with the old world, though the list still holds them.
    EXPECT_EQ(manager.world->getNumCollisionObjects(), 1);
    manager.CleanUp();
    EXPECT_EQ(manager.world, nullptr);
    for (const auto& box : boxes) {
        // Each held box has lost its pointer to the world, so none is left pointing at one that is
        // gone.
        EXPECT_EQ(box->world, nullptr);
    }
    // The boxes are destroyed here, after their world, the reverse of the fixture's TearDown.
    boxes.clear();
}

} // namespace
} // namespace oru::quor::Collision::Testing
