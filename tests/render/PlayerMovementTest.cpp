/*
 * Checks how one movement step turns a position, view directions, a contact response, a distance
 * and the held keys into a new position. The tests call the function directly with fixed vectors
 * and share no changing state, so they can run in any order. They cover walking against flying,
 * keys held together, and the part of a step that a wall takes away.
 */
#include "render/PlayerMovement.h"

#include <gtest/gtest.h>

namespace {

using oru::quor::Renderer::OpenGL::HeldKeys;
using oru::quor::Renderer::OpenGL::MoveByKeys;

const glm::vec3 front = glm::normalize(glm::vec3(1, 1, 0)); // looking up along +x
const glm::vec3 right(0, 0, 1);
const glm::vec3 noContact(0.0f);

TEST(PlayerMovement, WalkingKeepsTheEyeAtHeightZeroUnlessFreeFly)
{
    const glm::vec3 start(0, 0, 0);
    const glm::vec3 walked = MoveByKeys(start, front, right, noContact, 2.0f, {.forward = true}, false);
    // Dropping the height does not lengthen the rest: front.x is about 0.707, so a distance of 2
    // moves about 1.41 along x.
    EXPECT_FLOAT_EQ(walked.x, 2.0f * front.x);
    EXPECT_EQ(walked.y, 0.0f);

    const glm::vec3 flown = MoveByKeys(start, front, right, noContact, 2.0f, {.forward = true}, true);
    EXPECT_FLOAT_EQ(flown.y, 2.0f * front.y);
}

TEST(PlayerMovement, OppositeKeysCancelAndKeysAddUp)
{
    const glm::vec3 start(3, 0, 4);
    const HeldKeys all{true, true, true, true};
    const glm::vec3 still = MoveByKeys(start, front, right, noContact, 1.0f, all, true);
    EXPECT_NEAR(glm::distance(still, start), 0.0f, 1e-6f);

    const glm::vec3 diagonal = MoveByKeys(start, front, right, noContact, 1.0f, {.forward = true, .right = true}, true);
    // Two keys add their full vectors, so this diagonal is about 1.41 long, not 1.
    EXPECT_NEAR(glm::distance(diagonal, start + front + right), 0.0f, 1e-6f);
}

TEST(PlayerMovement, PushingIntoAWallKeepsOnlyTheSlideAlongIt)
{
    // The response points into a wall at +x; walking diagonally into it slides along z.
    const glm::vec3 wall(1, 0, 0);
    const glm::vec3 diagonalFront = glm::normalize(glm::vec3(1, 0, 1));
    const glm::vec3 moved = MoveByKeys(glm::vec3(0.0f), diagonalFront, right, wall, 1.0f, {.forward = true}, false);
    // The step is about (0.707, 0, 0.707); the x part points into the wall and goes, the z part
    // stays whole.
    EXPECT_NEAR(moved.x, 0.0f, 1e-6f);
    EXPECT_NEAR(moved.z, diagonalFront.z, 1e-6f);

    // Walking away from the wall is not hindered.
    const glm::vec3 back = MoveByKeys(glm::vec3(0.0f), diagonalFront, right, wall, 1.0f, {.backward = true}, false);
    EXPECT_NEAR(glm::distance(back, -diagonalFront), 0.0f, 1e-6f);
}

} // namespace
