#include "CollisionFixture.h"

#include "collision/CollisionCategory.h"
#include "collision/Movement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oru::quor::Collision::Testing {
namespace {

constexpr float speed = 17.5f;

MovementInput Input(const glm::vec3& front, const glm::vec3& right, float deltaTime, MovementKeys keys,
                    bool freeFly = false)
{
    return {glm::vec3(0.0f), front, right, speed, deltaTime, keys, freeFly};
}

StepContacts Free(const glm::vec3&)
{
    return {};
}

TEST(Movement, KeysMoveAlongFrontAndRightWithOppositesCancelling)
{
    const glm::vec3 front(0, 0, -1), right(1, 0, 0);
    const struct {
        MovementKeys keys;
        glm::vec3 expected;
    } cases[] = {
        {{.forward = true}, {0, 0, -1.75f}},
        {{.backward = true}, {0, 0, 1.75f}},
        {{.left = true}, {-1.75f, 0, 0}},
        {{.right = true}, {1.75f, 0, 0}},
        {{.forward = true, .right = true}, {1.75f, 0, -1.75f}},
        {{.forward = true, .backward = true, .left = true, .right = true}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const glm::vec3 end = MovePlayer(Input(front, right, 0.1f, c.keys), Free);
        EXPECT_NEAR(glm::distance(end, c.expected), 0.0f, 1e-4f);
    }
}

TEST(Movement, HeightStaysAtZeroUnlessFlyingFreely)
{
    const glm::vec3 upwards = glm::normalize(glm::vec3(0, 1, -1));
    const glm::vec3 right(1, 0, 0);
    const glm::vec3 walked = MovePlayer(Input(upwards, right, 0.1f, {.forward = true}), Free);
    EXPECT_EQ(walked.y, 0.0f);
    EXPECT_NEAR(walked.z, 1.75f * upwards.z, 1e-4f); // the tilt is not made up for
    const glm::vec3 flown = MovePlayer(Input(upwards, right, 0.1f, {.forward = true}, true), Free);
    EXPECT_NEAR(flown.y, 1.75f * upwards.y, 1e-4f);
}

TEST(Movement, SlowFrameIsTestedInShortSteps)
{
    std::vector<glm::vec3> tested;
    const auto record = [&](const glm::vec3& p) {
        tested.push_back(p);
        return StepContacts{};
    };
    const glm::vec3 end = MovePlayer(Input({0, 0, -1}, {1, 0, 0}, 0.3f, {.forward = true, .right = true}), record);
    ASSERT_GE(tested.size(), 2u);
    EXPECT_EQ(tested.front(), glm::vec3(0.0f));
    tested.push_back(end);
    for (std::size_t i = 1; i < tested.size(); ++i) {
        EXPECT_LE(glm::distance(tested[i], tested[i - 1]), maxMovementStep + 1e-5f);
    }
    EXPECT_NEAR(end.x, speed * 0.3f, 1e-3f);
    EXPECT_NEAR(end.z, -speed * 0.3f, 1e-3f);
}

TEST(Movement, StandingStillStillTestsOnce)
{
    int tests = 0;
    const glm::vec3 end = MovePlayer(Input({0, 0, -1}, {1, 0, 0}, 0.3f, {}), [&](const glm::vec3&) {
        ++tests;
        return StepContacts{};
    });
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(end, glm::vec3(0.0f));
}

TEST(Movement, HaltStopsTheRestOfTheFrame)
{
    int tests = 0;
    const glm::vec3 end = MovePlayer(Input({0, 0, -1}, {1, 0, 0}, 0.3f, {.forward = true}), [&](const glm::vec3&) {
        StepContacts contacts;
        contacts.halt = ++tests > 3;
        return contacts;
    });
    EXPECT_EQ(tests, 4);
    EXPECT_NEAR(end.z, -3 * maxMovementStep, 0.02f);
}

TEST(SlideDirection, RemovesOnlyThePartIntoTheObstacle)
{
    // Straight in, obliquely in, and away; what is left is not stretched back to full length.
    const glm::vec3 wall(1, 0, 0);
    EXPECT_EQ(SlideDirection({1, 0, 0}, {wall}), glm::vec3(0.0f));
    EXPECT_EQ(SlideDirection({0.6f, 0, -0.8f}, {wall}), glm::vec3(0, 0, -0.8f));
    EXPECT_EQ(SlideDirection({-0.6f, 0, -0.8f}, {wall}), glm::vec3(-0.6f, 0, -0.8f));
}

TEST(SlideDirection, NeverEntersAnyOfSeveralObstacles)
{
    const std::vector<std::vector<glm::vec3>> contactSets = {
        {{1, 0, 0}, {0, 0, 1}},                                                         // corner
        {{1, 0, 0}, glm::normalize(glm::vec3(1, 0, 1))},                                // obtuse corner
        {glm::normalize(glm::vec3(1, 0, 0.3f)), glm::normalize(glm::vec3(0.3f, 0, 1))}, // acute
        {{1, 0, 0}, {-1, 0, 0}},                                                        // squeezed
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},                                             // corner on the floor
    };
    for (const auto& normals : contactSets) {
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * 0.3927f;
            const glm::vec3 u(std::cos(angle), -0.2f, std::sin(angle));
            const glm::vec3 slid = SlideDirection(u, normals);
            ASSERT_TRUE(std::isfinite(slid.x) && std::isfinite(slid.y) && std::isfinite(slid.z));
            for (const glm::vec3& n : normals) {
                EXPECT_LE(glm::dot(n, slid), 1e-5f) << "angle " << angle;
            }
        }
    }
}

TEST_F(CollisionFixture, ThinWallHoldsAtSlowFramesFromAnyAngle)
{
    AddBox({3, 0, 0}, {0.05f, 5, 400}, Walls);
    for (const float angle : {0.0f, 0.3f, 0.8f, 1.2f, 1.5f, -0.8f}) {
        const glm::vec3 front(std::cos(angle), 0, std::sin(angle));
        const glm::vec3 end = Walk(glm::vec3(0.0f), front, 20);
        EXPECT_LT(end.x, 3.0f - 0.025f) << "angle " << angle;
    }
    // Also with two keys at once, moving faster than either alone.
    const glm::vec3 end = Walk(glm::vec3(0.0f), {0.7071f, 0, -0.7071f}, 20, 0.3f, {.forward = true, .right = true});
    EXPECT_LT(end.x, 3.0f - 0.025f);
}

TEST_F(CollisionFixture, SlidingAlongAWallKeepsTheParallelPart)
{
    AddBox({3, 0, 0}, {0.05f, 5, 40}, Walls);
    // Against the wall already, sunk in less than movement leaves it, pushing in at 45 degrees.
    const glm::vec3 start(2.735f, 0, 0);
    const glm::vec3 front = glm::normalize(glm::vec3(1, 0, 1));
    const glm::vec3 end = Walk(start, front, 1, 0.1f);
    EXPECT_NEAR(end.x, start.x, 1e-5f);
    EXPECT_NEAR(end.z, speed * 0.1f * front.z, 1e-3f);
}

TEST_F(CollisionFixture, WallSunkIntoIsLeftAndTheEndOfAWallHiddenInItStopsNothing)
{
    // A wall at x = 3 and one meeting it from the far side at z = 0, whose end lies
    // inside the first: a corridor's side wall at a door.
    AddBox({3, 0, 0}, {0.05f, 5, 40}, Walls);
    AddBox({6.5f, 0, 0}, {7, 5, 0.05f}, Walls);

    // Sunk 0.075 into the first wall, as a slow frame's step leaves the player.
    const StepContacts sunk = TestStep({2.8f, 0, 5}, false);
    ASSERT_EQ(sunk.normals.size(), 1u);
    EXPECT_EQ(sunk.normals[0], glm::vec3(1, 0, 0));
    EXPECT_NEAR(sunk.pushOut.x, -0.066f, 2e-3f);
    EXPECT_EQ(sunk.pushOut.z, 0.0f);

    // Pressing into the first wall, sliding slowly along it past the second one's
    // end, at fast and slow frames.
    const glm::vec3 front(0.985f, 0, -0.174f);
    for (const float deltaTime : {1.0f / 60.0f, 0.3f}) {
        const glm::vec3 end = Walk({2.7f, 0, 2}, front, static_cast<int>(2.1f / deltaTime), deltaTime);
        EXPECT_LT(end.z, -2.0f) << deltaTime;
        EXPECT_LT(end.x, 3.0f - 0.025f) << deltaTime;
    }
}

TEST_F(CollisionFixture, FreeFlightTestsNothingAndKeepsTheLastContacts)
{
    AddBox({3, 0, 0}, {0.05f, 5, 40}, Walls);
    TestStep({2.8f, 0, 0}, false);
    ASSERT_EQ(manager.contactNormals.size(), 1u);

    // Away from the wall in free flight, the wall's normal still stops moves along +x.
    const glm::vec3 start(-5, 0, 0);
    const glm::vec3 end =
        MovePlayer({start, {1, 0, 0}, {0, 0, 1}, speed, 0.3f, {.forward = true}, true}, Stepper(true));
    EXPECT_NEAR(glm::distance(end, start), 0.0f, 1e-4f);
    EXPECT_EQ(manager.contactNormals.size(), 1u);
}

} // namespace
} // namespace oru::quor::Collision::Testing
