#include "CollisionFixture.h"

#include "collision/CollisionCategory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace oru::quor::Collision::Testing {
namespace {

bool IsFinite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CollisionFixture, NothingTouchedGivesNoResponse)
{
    AddBox({5, 0, 0}, {0.05f, 5, 10}, Walls);
    EXPECT_TRUE(manager.TestCollision({0, 0, 0}).empty());
    EXPECT_EQ(manager.collisionCallback.GetCollisionResponse(), glm::vec3(0.0f));
}

TEST_F(CollisionFixture, ResponsePointsFromThePlayerIntoTheWallOnEitherSide)
{
    // A wall of each orientation through the origin, approached from both sides.
    const struct {
        glm::vec3 wallSize;
        glm::vec3 playerPosition;
        glm::vec3 response;
    } cases[] = {
        {{0.05f, 5, 10}, {-0.2f, 0, 0}, {1, 0, 0}},  {{0.05f, 5, 10}, {0.2f, 0, 0}, {-1, 0, 0}},
        {{10, 5, 0.05f}, {0, 0, -0.2f}, {0, 0, 1}},  {{10, 5, 0.05f}, {0, 0, 0.2f}, {0, 0, -1}},
        {{10, 0.05f, 10}, {0, -0.2f, 0}, {0, 1, 0}}, {{10, 0.05f, 10}, {0, 0.2f, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        boxes.clear();
        AddBox({0, 0, 0}, c.wallSize, Walls);
        const std::vector<glm::vec3> normals = manager.TestCollision(c.playerPosition);
        ASSERT_EQ(normals.size(), 1u);
        ExpectVec(normals.front(), c.response);
        ExpectVec(manager.collisionCallback.GetCollisionResponse(), c.response);
        // Both points of every contact are kept, as samples of the same normal.
        EXPECT_EQ(manager.collisionCallback.contacts.size() % 2, 0u);
    }
}

TEST_F(CollisionFixture, ContactsAtAWallEndAreStraightAndNoneIsMissed)
{
    // A segment ending at a door gap; the player brushes its end and its corners.
    AddBox({-2.5f, 0, 0}, {4.0f, 5, 0.05f}, Walls); // x from -4.5 to -0.5
    const struct {
        glm::vec3 playerPosition;
        glm::vec3 normal;
    } cases[] = {
        {{-0.27f, 0, 0.05f}, {-1, 0, 0}}, // against the end face
        {{-0.27f, 0, 0.26f}, {0, 0, -1}}, // edge to edge, shallower along z
        {{-0.26f, 0, -0.27f}, {0, 0, 1}}, // only just over the corner
        {{-0.4f, 0, 0.27f}, {0, 0, -1}},  // along the side near the end
    };
    for (const auto& c : cases) {
        const std::vector<glm::vec3> normals = manager.TestCollision(c.playerPosition);
        ASSERT_EQ(normals.size(), 1u) << c.playerPosition.x << "," << c.playerPosition.z;
        ExpectVec(normals.front(), c.normal);
    }
}

TEST_F(CollisionFixture, OnlyWallsAndTargetsStopThePlayer)
{
    AddBox({0, 0, 0}, {20, 5, 20}, RoomVolume);
    AddBox({0, 0, 0.2f}, {20, 5, 0.05f}, StartPlane);
    EXPECT_TRUE(manager.TestCollision({0, 0, 0}).empty());

    AddBox({0.4f, 0, 0}, {0.5f, 0.5f, 0.5f}, Targets);
    ASSERT_EQ(manager.TestCollision({0, 0, 0}).size(), 1u);
}

// Two walls meeting at a right angle, the player in the corner touching both,
// sunk into each less than movement leaves it.
class CornerTest : public CollisionFixture {
  protected:
    void SetUp() override
    {
        CollisionFixture::SetUp();
        AddBox({2, 0, -48}, {0.05f, 5, 100}, Walls); // wall at x = 2, ending at z = 2
        AddBox({-48, 0, 2}, {100, 5, 0.05f}, Walls); // wall at z = 2, ending at x = 2
    }
    const glm::vec3 corner{1.735f, 0.0f, 1.735f};
};

TEST_F(CornerTest, ResponseIsNeverNaN)
{
    const std::vector<glm::vec3> normals = manager.TestCollision(corner);
    ASSERT_EQ(normals.size(), 2u);
    const glm::vec3 response = manager.collisionCallback.GetCollisionResponse();
    EXPECT_TRUE(IsFinite(response));
    ExpectVec(response, glm::normalize(glm::vec3(1, 0, 1)));
}

TEST_F(CornerTest, NeitherWallIsPassedWhicheverWayThePlayerPushes)
{
    // Straight into each wall, diagonally into both, and along one wall into the other.
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, -0.3f}, {-0.3f, 0, 1}, {1, 0, 0.2f}};
    for (const glm::vec3& direction : directions) {
        const glm::vec3 end = Walk(corner, glm::normalize(direction), 10);
        EXPECT_TRUE(IsFinite(end));
        EXPECT_LT(end.x, 2.0f - 0.025f) << direction.x << "," << direction.z;
        EXPECT_LT(end.z, 2.0f - 0.025f) << direction.x << "," << direction.z;
    }
}

TEST_F(CornerTest, LeavingTheCornerAlongAWallIsFree)
{
    const glm::vec3 end = Walk(corner, {-1, 0, 0}, 1);
    EXPECT_NEAR(end.x, corner.x - walkingSpeed * 0.3f, 1e-3f);
    EXPECT_NEAR(end.z, corner.z, 1e-5f);
}

} // namespace
} // namespace oru::quor::Collision::Testing
