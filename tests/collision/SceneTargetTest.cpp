/*
 * Checks moving targets: the swing offset as a function of time, the model and draw position
 * chosen from the index, and the collision box that follows the target. SwingOffset is tested
 * alone first; the later tests put boxes into the fixture's world and compare box, target and id
 * after AddCollisionBox, AddTargetCollision or Update.
 */
#include "CollisionFixture.h"

#include "collision/SceneTarget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oru::quor::Collision::Testing {
namespace {

oru::pcg::Target MovingTarget(std::uint8_t axis, float speed, oru::pcg::Vec3 position = {1.0f, 2.0f, 3.0f})
{
    oru::pcg::Target target{oru::pcg::TargetMovement(axis, speed)};
    target.position = position;
    return target;
}

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-5f) << actual.x << "," << actual.y << "," << actual.z;
}

TEST(SwingOffset, SideAxesFollowTheSineAndDepthTheCosineOfTwiceTheTime)
{
    const float quarter = 0.25f * 3.14159265f; // 2t = pi/2
    // The movement's 3.0 acts as the amplitude: 3 * sin(pi/2) = 3 on axes 0 and 1, while axis 2
    // starts at 3 * cos(0) = 3 and passes zero at the quarter. An axis of 3 gives no offset.
    const struct {
        std::uint8_t axis;
        float t;
        glm::vec3 offset;
    } cases[] = {
        {0, 0.0f, {0, 0, 0}},    {1, 0.0f, {0, 0, 0}},    {2, 0.0f, {0, 0, 3}},    {0, quarter, {3, 0, 0}},
        {1, quarter, {0, 3, 0}}, {2, quarter, {0, 0, 0}}, {3, quarter, {0, 0, 0}}, // no axis
    };
    for (const auto& c : cases) {
        ExpectVec(SwingOffset(oru::pcg::TargetMovement(c.axis, 3.0f), c.t), c.offset);
    }
}

TEST(SceneTarget, ModelAlternatesWithTheIndexAndTheSuitStandsOnTheTargetPoint)
{
    const SceneTarget container(0, MovingTarget(0, 3.0f));
    EXPECT_EQ(container.GetModelChoice().path, "models/container/container.obj");
    ExpectVec(container.drawPosition, {1, 2, 3});

    const SceneTarget suit(3, MovingTarget(0, 3.0f));
    EXPECT_EQ(suit.GetModelChoice().path, "models/nanosuit/nanosuit.obj");
    EXPECT_EQ(suit.GetModelChoice().scale, 0.25f);
    ExpectVec(suit.drawPosition, {1, 2.0f - 2.49f, 3});
    EXPECT_EQ(suit.id, 3u);
    EXPECT_FALSE(suit.hit);
}

TEST_F(CollisionFixture, TargetBoxIsCentredOnTheRaisedModelAndScaled)
{
    SceneTarget suit(1, MovingTarget(0, 3.0f));
    // The 2.49 lift cancels the suit's lowered draw position, which brings the box back to the
    // target point. Its size is {4, 10, 2} * 0.25, and the id 12 replaces the index 1 given at
    // construction.
    suit.AddCollisionBox(*manager.world, 12, {4, 10, 2}, 0.25f, 2.49f);
    ASSERT_EQ(suit.collisionBoxes.size(), 1u);
    ExpectVec(suit.collisionBoxes[0]->position, {1, 2, 3});
    ExpectVec(suit.collisionBoxes[0]->size, {1, 2.5f, 0.5f});
    EXPECT_EQ(suit.collisionBoxes[0]->targetId, 12);
    EXPECT_EQ(suit.id, 12u);
}

TEST_F(CollisionFixture, TargetsTakeLevelWideIds)
{
    std::vector<SceneTarget> first, second;
    first.emplace_back(0, MovingTarget(0, 3.0f));
    first.emplace_back(1, MovingTarget(1, 3.0f));
    second.emplace_back(0, MovingTarget(2, 3.0f));
    const TargetBoxShapeSource unitBox = [](const SceneTarget&) { return TargetBoxShape{}; };
    std::int32_t nextId = 0;
    // The counter is shared by both calls and not restarted: the first list takes 0 and 1, so the
    // second list's only target gets 2 although its index is 0.
    AddTargetCollision(*manager.world, first, nextId, unitBox);
    AddTargetCollision(*manager.world, second, nextId, unitBox);

    EXPECT_EQ(nextId, 3);
    EXPECT_EQ(second[0].id, 2u);
    EXPECT_EQ(second[0].collisionBoxes[0]->targetId, 2);
}

TEST_F(CollisionFixture, BoxesTrailTheSwingByOneFrameAndRestWhenHit)
{
    SceneTarget target(0, MovingTarget(0, 3.0f, {0, 0, 0}));
    target.AddCollisionBox(*manager.world, 0, {1, 1, 1}, 1.0f, 0.0f);
    const CollisionBox& box = *target.collisionBoxes[0];

    const float times[] = {0.1f, 0.4f, 0.7f};
    glm::vec3 previous(0.0f);
    for (const float t : times) {
        // Update moves the box to the offset still stored in motionOffset and returns the new one
        // for the caller to store. The box is thus one call behind, and at zero after the first.
        target.motionOffset = target.Update(t);
        ExpectVec(target.motionOffset, SwingOffset(target.target.movement, t));
        ExpectVec(box.GetCurrentPosition(), previous);
        previous = target.motionOffset;
    }

    target.hit = true;
    const glm::vec3 kept = target.motionOffset;
    target.motionOffset = target.Update(2.0f);
    ExpectVec(target.motionOffset, kept);
    ExpectVec(box.GetCurrentPosition(), kept);

    // Queries find the box where it was moved to.
    manager.TestCollision(kept + glm::vec3(0.6f, 0, 0));
    // The box has a half width of 0.5, so at 0.6 the player's own extent makes the contact. The
    // box now sits near x = 2.96, far from where it was created.
    EXPECT_EQ(manager.collisionCallback.GetContactNormals().size(), 1u);
}

} // namespace
} // namespace oru::quor::Collision::Testing
