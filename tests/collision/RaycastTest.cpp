#include "CollisionFixture.h"

#include "collision/CollisionCategory.h"

#include <gtest/gtest.h>

#include <string>

namespace oru::quor::Collision::Testing {
namespace {

class RaycastTest : public CollisionFixture {
  protected:
    // A target box of size 1 tagged with id.
    CollisionBox& AddTarget(const glm::vec3& centre, std::int32_t id)
    {
        AddTargetBox(*manager.world, centre, glm::vec3(1.0f), id, boxes);
        GameStats::Instance().targets.push_back({id, false});
        return *boxes.back();
    }

    static void StartGame()
    {
        testing::internal::CaptureStdout();
        GameStats::Instance().Start();
        testing::internal::GetCapturedStdout();
    }

    std::optional<RayHit> Cast(const glm::vec3& from, const glm::vec3& to, std::uint16_t mask = shotMask)
    {
        return manager.raycastCallback.Cast(*manager.broadphase, from, to, mask);
    }
};

TEST_F(RaycastTest, NearestTargetIsHitWhateverOrderTheCandidatesComeIn)
{
    // The same three targets in a row, added to the world in every order.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        boxes.clear();
        for (const int i : order) {
            AddTarget({0, 0, -5.0f - 4.0f * static_cast<float>(i)}, i);
        }
        const std::optional<RayHit> hit = Cast({0, 0, 0}, {0, 0, -25});
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(CollisionBox::FromObject(hit->object)->targetId, 0);
        EXPECT_NEAR(hit->worldPoint.z, -4.5f, 1e-5f);
    }
}

TEST_F(RaycastTest, FartherCandidateOfferedFirstDoesNotWin)
{
    const CollisionBox& near = AddTarget({0, 0, -5}, 0);
    const CollisionBox& far = AddTarget({0, 0, -10}, 1);
    RaycastCallback& ray = manager.raycastCallback;
    ray.Reset({0, 0, 0}, {0, 0, -25}, shotMask);
    ray.process(far.body->getBroadphaseHandle());
    ray.process(near.body->getBroadphaseHandle());
    ASSERT_TRUE(ray.nearest.has_value());
    EXPECT_EQ(ray.nearest->object, near.body.get());
    EXPECT_NEAR(ray.nearest->fraction, 4.5f / 25.0f, 1e-6f);
}

TEST_F(RaycastTest, ObliqueHitPointAndNormalAreExact)
{
    AddTarget({3, 1, -10}, 0);
    // Enters the face at z = -9.5 at (2.8, 0.9).
    const glm::vec3 from(0, 0, 0);
    const glm::vec3 through(2.8f, 0.9f, -9.5f);
    const std::optional<RayHit> hit = Cast(from, from + glm::normalize(through) * 25.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(glm::distance(hit->worldPoint, through), 0.0f, 1e-4f);
    EXPECT_EQ(hit->worldNormal, glm::vec3(0, 0, 1));
}

TEST_F(RaycastTest, ReachIsTwentyFiveUnits)
{
    AddTarget({0, 0, -25.3f}, 0);  // near face at 24.8
    AddTarget({10, 0, -25.7f}, 1); // near face at 25.2
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, -25}).has_value());
    EXPECT_FALSE(Cast({10, 0, 0}, {10, 0, -25}).has_value());
}

TEST_F(RaycastTest, OnlyTargetsAreHitAndTheyAreHitThroughWalls)
{
    AddBox({0, 0, -3}, {10, 5, 0.05f}, Walls);
    AddBox({0, 0, -4}, {20, 5, 20}, RoomVolume);
    AddBox({0, 0, -5}, {20, 5, 0.05f}, StartPlane);
    AddTarget({0, 0, -10}, 7);
    const std::optional<RayHit> hit = Cast({0, 0, 0}, {0, 0, -25});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(CollisionBox::FromObject(hit->object)->targetId, 7);
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 25}).has_value());
}

TEST_F(RaycastTest, RayStartingInsideABoxDoesNotHitIt)
{
    AddTarget({0, 0, 0}, 0);
    AddTarget({0, 0, -8}, 1);
    const std::optional<RayHit> hit = Cast({0, 0, 0}, {0, 0, -25});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(CollisionBox::FromObject(hit->object)->targetId, 1);
}

TEST_F(RaycastTest, ShotBeforeTheStartIsCountedButChangesNothing)
{
    AddTarget({0, 0, -5}, 0);
    manager.Shoot({0, 0, 0}, {0, 0, -1});
    const GameStats& stats = GameStats::Instance();
    EXPECT_EQ(stats.shotCount, 1);
    EXPECT_EQ(stats.hitCount, 0);
    EXPECT_FALSE(stats.targets[0].hit);
    EXPECT_TRUE(manager.raycastCallback.hits.empty());
}

TEST_F(RaycastTest, ShotAfterTheStartMarksAndRegistersTheNearestTarget)
{
    AddTarget({0, 0, -5}, 0);
    AddTarget({0, 0, -9}, 1);
    std::vector<std::int32_t> marked;
    GameStats::Instance().markTargetHit = [&](std::int32_t id) { marked.push_back(id); };
    StartGame();

    // The front need not be of unit length.
    manager.Shoot({0, 0, 0}, {0, 0, -3});
    manager.Shoot({0, 0, 0}, {0, 1, 0});

    const GameStats& stats = GameStats::Instance();
    EXPECT_EQ(stats.shotCount, 2);
    EXPECT_EQ(stats.hitCount, 1);
    EXPECT_TRUE(stats.targets[0].hit);
    EXPECT_FALSE(stats.targets[1].hit);
    EXPECT_EQ(marked, std::vector<std::int32_t>{0});
    ASSERT_EQ(manager.raycastCallback.hits.size(), 1u);
    EXPECT_NEAR(manager.raycastCallback.hits[0].z, -4.5f, 1e-5f);
}

TEST_F(RaycastTest, MovedTargetIsHitAtItsNewPlaceOnly)
{
    CollisionBox& target = AddTarget({0, 0, -5}, 0);
    target.SetPosition({4, 0, -5});
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, -25}).has_value());
    EXPECT_TRUE(Cast({4, 0, 0}, {4, 0, -25}).has_value());
}

} // namespace
} // namespace oru::quor::Collision::Testing
