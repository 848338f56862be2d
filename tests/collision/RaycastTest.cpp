/*
 * Tests how a ray finds the nearest box and what a shot then does to the statistics, the markers
 * and the target hits. Some tests cast straight through the manager's callback and look at the raw
 * hit, while others fire whole shots and check the verdict and the counters. Shots register as
 * hits only once the game has been started, so tests that count hits start it first.
 */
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
        // The box and the statistics entry share the id, which is how a hit on the one finds the
        // other.
        AddTargetBox(*manager.world, centre, glm::vec3(1.0f), id, boxes);
        AddTargetEntry(id);
        // The list holds pointers, so the reference stays good while more targets are added, but
        // not past boxes.clear().
        return *boxes.back();
    }

    // Starting prints to standard output, which is captured and dropped here.
    void StartGame()
    {
        testing::internal::CaptureStdout();
        Stats().Start();
        testing::internal::GetCapturedStdout();
    }

    // Goes around the shot logic: nothing is counted or marked, and the mask can be chosen. The
    // ray ends at the point to, so its length is the caller's choice.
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
        // Drops the targets of the previous order, so each id exists once per round.
        boxes.clear();
        for (const int i : order) {
            // The number gives both id and place: centres at z = -5, -9 and -13, so id 0 is
            // nearest in each order.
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
    // The callback is driven by hand here, because a broadphase query would not let the test
    // choose the order. Reset sets the ray and mask before the candidates are offered.
    ray.Reset({0, 0, 0}, {0, 0, -25}, shotMask);
    ray.process(far.body->getBroadphaseHandle());
    ray.process(near.body->getBroadphaseHandle());
    ASSERT_TRUE(ray.nearest.has_value());
    EXPECT_EQ(ray.nearest->object, near.body.get());
    // The fraction is the share of the ray's length: 4.5 of 25 units is 0.18, where the farther
    // box would give 9.5 of 25, or 0.38.
    EXPECT_NEAR(ray.nearest->fraction, 4.5f / 25.0f, 1e-6f);
}

TEST_F(RaycastTest, ObliqueHitPointAndNormalAreExact)
{
    AddTarget({3, 1, -10}, 0);
    // Enters the face at z = -9.5 at (2.8, 0.9).
    const glm::vec3 from(0, 0, 0);
    // The face spans x from 2.5 to 3.5 and y from 0.5 to 1.5, so the point lies inside it, about
    // 9.9 units from the start and well within the ray's 25.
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

TEST_F(RaycastTest, WallsStopShotsWhileRoomVolumesAndTheStartPlaneDoNot)
{
    // The wall reaches from x = -5 to 5, so the ray at x = 0 meets it and the one at x = 8 passes
    // beside it. The volume and the plane reach to x = 10 and lie across both.
    AddBox({0, 0, -3}, {10, 5, 0.05f}, Walls);
    AddBox({0, 0, -4}, {20, 5, 20}, RoomVolume);
    AddBox({0, 0, -5}, {20, 5, 0.05f}, StartPlane);
    AddTarget({0, 0, -10}, 7);
    AddTarget({8, 0, -10}, 8);
    const std::optional<RayHit> walled = Cast({0, 0, 0}, {0, 0, -25});
    ASSERT_TRUE(walled.has_value());
    EXPECT_EQ(CollisionBox::FromObject(walled->object)->category, Walls);
    EXPECT_NEAR(walled->worldPoint.z, -2.975f, 1e-5f);
    // Beside the wall, through the volume and the start plane.
    const std::optional<RayHit> open = Cast({8, 0, 0}, {8, 0, -25});
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(CollisionBox::FromObject(open->object)->targetId, 8);
    // Backwards the ray only leaves the room volume, at z = 6, which is no hit.
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 25}).has_value());
}

// A wall along x at z = -5 with a door gap of 3 around x = 0, as an ordinary room
// has it, and targets of size 1 on both sides of it.
class ShotThroughWallTest : public RaycastTest {
  protected:
    void SetUp() override
    {
        RaycastTest::SetUp();
        // The two pieces cover x from -10 to -1.5 and from 1.5 to 10, which leaves the gap of 3.
        AddBox({-5.75f, 0, -5}, {8.5f, 5, 0.05f}, Walls);
        AddBox({5.75f, 0, -5}, {8.5f, 5, 0.05f}, Walls);
        AddTarget({-6, 0, -3}, 0);     // in front of the wall
        AddTarget({-8, 0, -8}, 1);     // behind it
        AddTarget({1, 0, -8}, 2);      // behind the gap, half hidden by its edge
        AddTarget({0, 0, -25.3f}, 3);  // near face 24.8 from the origin
        AddTarget({-1, 0, -25.7f}, 4); // near face 25.2 from z = 0
        StartGame();
    }
};

TEST_F(ShotThroughWallTest, OnlyTargetsNearerThanTheFirstWallAreHit)
{
    using Kind = Outcome;
    // For the edge case, x has fallen from 3 to 3 - 1.8 * 4.975 / 7.5 = 1.806 at the wall's face,
    // still beyond the gap's edge at 1.5. The shot through the gap is at x = 0.8 there and gets
    // past.
    const struct {
        const char* what;
        glm::vec3 from;
        glm::vec3 towards;
        Kind kind;
        std::int32_t target; // hit, or -1
        glm::vec3 point;
    } cases[] = {
        {"in front of the wall", {-6, 0, 0}, {-6, 0, -1}, Kind::Target, 0, {-6, 0, -2.5f}},
        {"behind the wall", {-8, 0, 0}, {-8, 0, -1}, Kind::Wall, -1, {-8, 0, -4.975f}},
        // Enters the face at z = -7.5 at x = 1.2, but meets the gap's edge first.
        {"behind the edge of the gap", {3, 0, 0}, {1.2f, 0, -7.5f}, Kind::Wall, -1, {1.806f, 0, -4.975f}},
        {"through the gap", {0, 0, 0}, {1.2f, 0, -7.5f}, Kind::Target, 2, {1.2f, 0, -7.5f}},
        {"at the end of the range", {0, 0, 0}, {0, 0, -1}, Kind::Target, 3, {0, 0, -24.8f}},
        {"beyond the range", {-1, 0, 0}, {-1, 0, -1}, Kind::Nothing, -1, {0, 0, 0}},
    };
    const Game::GameStats& stats = Stats();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one running game, so each is measured by how much it adds.
        const std::int32_t hitsBefore = stats.hitCount;
        const std::size_t markersBefore = game.HitMarkers().size();
        const Game::ShotVerdict shot = Shoot(c.from, c.towards - c.from);
        EXPECT_EQ(shot.outcome, c.kind);
        // A shot that meets nothing reports the zero point, not its own start at (-1, 0, 0).
        EXPECT_NEAR(glm::distance(shot.point, c.point), 0.0f, 2e-3f);
        const bool hit = c.target >= 0;
        EXPECT_EQ(shot.registered, hit);
        EXPECT_EQ(stats.hitCount, hitsBefore + (hit ? 1 : 0));
        EXPECT_EQ(game.HitMarkers().size(), markersBefore + (hit ? 1u : 0u));
        for (const Game::GameStats::TargetEntry& entry : stats.targets) {
            if (entry.id == c.target) {
                EXPECT_TRUE(entry.hit);
            }
        }
    }
    EXPECT_FALSE(stats.targets[1].hit);
    EXPECT_FALSE(stats.targets[4].hit);
    // Shots at walls and into nothing count as shots too.
    EXPECT_EQ(stats.shotCount, 6);
}

// A repeated hit differs only in its outcome: it still registers, adds to the hit count and leaves
// another marker.
TEST_F(ShotThroughWallTest, TargetShotAgainCountsAsAHitAndSaysSo)
{
    EXPECT_EQ(Shoot({-6, 0, 0}, {0, 0, -1}).outcome, Outcome::Target);
    const Game::ShotVerdict again = Shoot({-6, 0, 0}, {0, 0, -1});
    EXPECT_EQ(again.outcome, Outcome::TargetAlreadyHit);
    EXPECT_TRUE(again.registered);
    EXPECT_EQ(Stats().hitCount, 2);
    EXPECT_EQ(game.HitMarkers().size(), 2u);
}

TEST_F(RaycastTest, RayStartingInsideABoxDoesNotHitIt)
{
    // The ray starts at this box's centre and leaves through its face, so the next box along must
    // be the one reported.
    AddTarget({0, 0, 0}, 0);
    AddTarget({0, 0, -8}, 1);
    const std::optional<RayHit> hit = Cast({0, 0, 0}, {0, 0, -25});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(CollisionBox::FromObject(hit->object)->targetId, 1);
}

// The game is never started here. The verdict still names what the ray met, but registered stays
// false.
TEST_F(RaycastTest, ShotBeforeTheStartIsCountedButChangesNothing)
{
    AddTarget({0, 0, -5}, 0);
    const Game::ShotVerdict shot = Shoot({0, 0, 0}, {0, 0, -1});
    EXPECT_EQ(shot.outcome, Outcome::Target);
    EXPECT_FALSE(shot.registered);
    const Game::GameStats& stats = Stats();
    EXPECT_EQ(stats.shotCount, 1);
    EXPECT_EQ(stats.hitCount, 0);
    EXPECT_FALSE(stats.targets[0].hit);
    EXPECT_TRUE(game.HitMarkers().empty());
}

TEST_F(RaycastTest, ShotAfterTheStartMarksAndRegistersTheNearestTarget)
{
    AddTarget({0, 0, -5}, 0);
    AddTarget({0, 0, -9}, 1);
    StartGame();

    // The front need not be of unit length.
    Shoot({0, 0, 0}, {0, 0, -3});
    // Straight up meets nothing, so this raises the shot count and leaves the hit count alone.
    Shoot({0, 0, 0}, {0, 1, 0});

    const Game::GameStats& stats = Stats();
    EXPECT_EQ(stats.shotCount, 2);
    EXPECT_EQ(stats.hitCount, 1);
    EXPECT_TRUE(stats.targets[0].hit);
    EXPECT_FALSE(stats.targets[1].hit);
    EXPECT_EQ(targetHits.marked, std::vector<std::int32_t>{0});
    ASSERT_EQ(game.HitMarkers().size(), 1u);
    EXPECT_NEAR(game.HitMarkers()[0].z, -4.5f, 1e-5f);
}

TEST_F(RaycastTest, MarkersStopAtTheirCapAndTheOldestGoFirst)
{
    AddTarget({0, 0, -5}, 0);
    StartGame();
    const std::size_t cap = Game::GameSession::maxHitMarkers;
    // Each shot lands a little higher on the box face, so the markers tell their shots apart.
    const auto heightOf = [](std::size_t shot) { return -0.4f + 0.8f * static_cast<float>(shot) / 2000.0f; };
    // Shots are numbered from 0 to cap + 49, so dropping the oldest 50 leaves number 50 in front.
    for (std::size_t shot = 0; shot < cap + 50; ++shot) {
        Shoot({0, heightOf(shot), 0}, {0, 0, -1});
    }
    const std::vector<glm::vec3>& markers = game.HitMarkers();
    ASSERT_EQ(markers.size(), cap);
    EXPECT_NEAR(markers.front().y, heightOf(50), 1e-5f) << "the 50 oldest markers are gone";
    EXPECT_NEAR(markers.back().y, heightOf(cap + 49), 1e-5f) << "the newest marker is kept";
    EXPECT_EQ(Stats().hitCount, static_cast<std::int32_t>(cap + 50)) << "every hit still counts";
}

TEST_F(RaycastTest, MovedTargetIsHitAtItsNewPlaceOnly)
{
    CollisionBox& target = AddTarget({0, 0, -5}, 0);
    // Candidates come from the broadphase, so the move has to reach its bounds as well as the box:
    // the target now spans x from 3.5 to 4.5 and must be found there.
    target.SetPosition({4, 0, -5});
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, -25}).has_value());
    EXPECT_TRUE(Cast({4, 0, 0}, {4, 0, -25}).has_value());
}

} // namespace
} // namespace oru::quor::Collision::Testing
