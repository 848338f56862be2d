/*
 * Checks the boxes that rooms put into the collision world, from bare placements to a player
 * moving among them. The plain tests compare RoomWallPlacements and StartPlanePlacement with
 * written-out numbers. The CollisionFixture tests add a room with AddRoom, probe it through
 * manager.TestCollision, Walk or TestOverlap, and read the outcome from positions, the shared
 * boxes list, the game stats and captured output. The doorCases table lets several of them repeat
 * one check on all four sides.
 */
#include "CollisionFixture.h"

#include "collision/CollisionCategory.h"

#include <gtest/gtest.h>

#include <string>

namespace oru::quor::Collision::Testing {
namespace {

using oru::pcg::DoorDirection;
using oru::pcg::RoomType;

void ExpectPlacement(const BoxPlacement& actual, const BoxPlacement& expected, const std::string& what)
{
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(actual.position[axis], expected.position[axis], 1e-4f) << what << " position axis " << axis;
        EXPECT_NEAR(actual.size[axis], expected.size[axis], 1e-4f) << what << " size axis " << axis;
    }
}

void ExpectPlacements(const std::vector<BoxPlacement>& actual, const std::vector<BoxPlacement>& expected)
{
    // The assertion leaves this helper on a count mismatch, so the loop cannot index past the end
    // of actual. Pairs are matched by index, which makes the order of the boxes part of the check.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ExpectPlacement(actual[i], expected[i], "box " + std::to_string(i));
    }
}

// A room off the origin with width and depth that differ, so mixed-up axes show.
oru::pcg::Room OffsetRoom(std::int32_t type, std::vector<DoorDirection> doors)
{
    return MakeRoom(type, std::move(doors), {10.0f, 2.0f, -5.0f}, 20.0f, 30.0f, 5.0f);
}

TEST(RoomWalls, OrdinaryRoomHasFloorCeilingClosedWallsThenSegmentsAroundEachDoor)
{
    // The room spans x 0 to 20, z -20 to 10 and y -0.5 to 4.5. A gap of 3 in the 20 wide +z wall
    // leaves (20 - 3) / 2 = 8.5 on each side, centred at 4.25 and 15.75; in the 30 long -x wall it
    // leaves 13.5, centred at -13.25 and 3.25.
    const auto walls =
        RoomWallPlacements(OffsetRoom(RoomType::Ordinary, {DoorDirection::PositiveZ, DoorDirection::NegativeX}));
    ExpectPlacements(walls, {
                                {{10, -0.5f, -5}, {20, 0.05f, 30}},   // floor
                                {{10, 4.5f, -5}, {20, 0.05f, 30}},    // ceiling
                                {{20, 2, -5}, {0.05f, 5, 30}},        // +x
                                {{10, 2, -20}, {20, 5, 0.05f}},       // -z
                                {{4.25f, 2, 10}, {8.5f, 5, 0.05f}},   // +z door, minus side
                                {{15.75f, 2, 10}, {8.5f, 5, 0.05f}},  // +z door, plus side
                                {{0, 2, -13.25f}, {0.05f, 5, 13.5f}}, // -x door, minus side
                                {{0, 2, 3.25f}, {0.05f, 5, 13.5f}},   // -x door, plus side
                            });
}

TEST(RoomWalls, OtherRoomTypesLeaveTheirDoorSidesOpen)
{
    for (const std::int32_t type : {RoomType::Corridor, RoomType::Start, RoomType::Goal}) {
        SCOPED_TRACE("room type " + std::to_string(type));
        const auto walls = RoomWallPlacements(OffsetRoom(type, {DoorDirection::PositiveZ, DoorDirection::NegativeX}));
        ExpectPlacements(walls, {
                                    {{10, -0.5f, -5}, {20, 0.05f, 30}},
                                    {{10, 4.5f, -5}, {20, 0.05f, 30}},
                                    {{20, 2, -5}, {0.05f, 5, 30}},
                                    {{10, 2, -20}, {20, 5, 0.05f}},
                                });
    }
}

TEST(RoomWalls, RoomWithoutDoorsIsClosedOnAllFourSides)
{
    const auto walls = RoomWallPlacements(OffsetRoom(RoomType::Ordinary, {}));
    // The indexing below needs this count to hold. Closed walls follow floor and ceiling in the
    // order +z, +x, -z, -x, so the two compared here are the first and the last.
    ASSERT_EQ(walls.size(), 6u);
    ExpectPlacement(walls[2], {{10, 2, 10}, {20, 5, 0.05f}}, "+z");
    ExpectPlacement(walls[5], {{0, 2, -5}, {0.05f, 5, 30}}, "-x");
}

// One side of a room. Probe points are built as doorCentre plus a distance times along or
// outwards, both unit vectors, so the same distances serve every side.
struct DoorCase {
    DoorDirection door;
    glm::vec3 doorCentre; // middle of the gap, on the wall line
    glm::vec3 along;      // along the wall
    glm::vec3 outwards;
};

// Room at the origin, 20 wide (x) and 30 deep (z).
const DoorCase doorCases[] = {
    {DoorDirection::PositiveZ, {0, 0, 15}, {1, 0, 0}, {0, 0, 1}},
    {DoorDirection::PositiveX, {10, 0, 0}, {0, 0, 1}, {1, 0, 0}},
    {DoorDirection::NegativeZ, {0, 0, -15}, {1, 0, 0}, {0, 0, -1}},
    {DoorDirection::NegativeX, {-10, 0, 0}, {0, 0, 1}, {-1, 0, 0}},
};

TEST_F(CollisionFixture, DoorGapIsWideEnoughForThePlayerAndNoWider)
{
    AddRoom(MakeRoom(RoomType::Ordinary, {DoorDirection::PositiveZ, DoorDirection::PositiveX, DoorDirection::NegativeZ,
                                          DoorDirection::NegativeX}));
    for (const DoorCase& c : doorCases) {
        SCOPED_TRACE("door " + std::to_string(c.door));
        // The gap is 3.0 and the player 0.5: free up to 1.25 off the middle.
        EXPECT_TRUE(manager.TestCollision(c.doorCentre).empty());
        // At 1.2 the player's edge lies at 1.2 + 0.25 = 1.45, inside the half gap of 1.5; at 1.3
        // it lies at 1.55 and meets the wall. Probing the minus side as well catches a gap that is
        // off the middle.
        EXPECT_TRUE(manager.TestCollision(c.doorCentre + c.along * 1.2f).empty());
        EXPECT_FALSE(manager.TestCollision(c.doorCentre + c.along * 1.3f).empty());
        EXPECT_FALSE(manager.TestCollision(c.doorCentre - c.along * 1.3f).empty());

        // Walking out through the middle of the door.
        const glm::vec3 end = Walk(c.doorCentre - c.outwards * 2.0f, c.outwards, 2);
        EXPECT_GT(glm::dot(end - c.doorCentre, c.outwards), 3.0f);
    }
}

TEST_F(CollisionFixture, OpenDoorSidesOfOtherRoomsHaveNoWallAtAll)
{
    AddRoom(MakeRoom(RoomType::Corridor, {DoorDirection::PositiveZ, DoorDirection::PositiveX, DoorDirection::NegativeZ,
                                          DoorDirection::NegativeX}));
    for (const DoorCase& c : doorCases) {
        SCOPED_TRACE("door " + std::to_string(c.door));
        // 5 off the middle is well past the half gap of 1.5, where an ordinary room has wall, and
        // still clear of the neighbouring sides, which are 10 or 15 away.
        EXPECT_TRUE(manager.TestCollision(c.doorCentre + c.along * 5.0f).empty());
    }
}

TEST_F(CollisionFixture, ClosedWallsHoldAtSlowFrames)
{
    AddRoom(MakeRoom(RoomType::Ordinary, {}));
    for (const DoorCase& c : doorCases) {
        SCOPED_TRACE("wall " + std::to_string(c.door));
        const glm::vec3 end = Walk(glm::vec3(0.0f), c.outwards, 10);
        const float wallDistance = glm::dot(c.doorCentre, c.outwards);
        // The 0.05 thick wall reaches 0.025 inwards from the wall line, so on the +z side its
        // inner face is at 14.975. A player of half width 0.25 touches it at 14.725, between the
        // two limits 14.5 and 14.975.
        EXPECT_LT(glm::dot(end, c.outwards), wallDistance - 0.025f);
        EXPECT_GT(glm::dot(end, c.outwards), wallDistance - 0.5f) << "stopped short of the wall";
    }
}

TEST_F(CollisionFixture, StartRoomAddsItsVolumeAndThenItsStartPlaneAfterTheWalls)
{
    AddRoom(OffsetRoom(RoomType::Start, {DoorDirection::PositiveX}));
    ASSERT_EQ(boxes.size(), 7u); // floor, ceiling, three walls, volume, plane
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes[i]->category, Walls);
    }
    EXPECT_EQ(boxes[5]->category, RoomVolume);
    ExpectPlacement({boxes[5]->position, boxes[5]->size}, {{10, 2, -5}, {20, 5, 30}}, "volume");
    EXPECT_EQ(boxes[6]->category, StartPlane);
    for (const auto& box : boxes) {
        EXPECT_EQ(box->roomType, RoomType::Start);
    }
}

TEST(StartPlane, CrossesTheStartRoomByItsFirstDoor)
{
    // The plane lies 7.5, a quarter of the depth 30, from the centre towards the first door, on x
    // as well as on z: -5 + 7.5 = 2.5 and 10 + 7.5 = 17.5. Across that direction it is twice as
    // long as the room, 40 or 60. Without a door the box is the whole room.
    const struct {
        std::vector<DoorDirection> doors;
        BoxPlacement plane;
    } cases[] = {
        {{DoorDirection::PositiveZ, DoorDirection::PositiveX}, {{10, 2, 2.5f}, {40, 5, 0.05f}}},
        {{DoorDirection::PositiveX, DoorDirection::PositiveZ}, {{17.5f, 2, -5}, {0.05f, 5, 60}}},
        {{DoorDirection::NegativeZ}, {{10, 2, -12.5f}, {40, 5, 0.05f}}},
        {{DoorDirection::NegativeX}, {{2.5f, 2, -5}, {0.05f, 5, 60}}},
        {{}, {{10, 2, -5}, {20, 5, 30}}},
    };
    for (const auto& c : cases) {
        const std::string doors = c.doors.empty() ? "none" : std::to_string(c.doors.front());
        ExpectPlacement(StartPlanePlacement(OffsetRoom(RoomType::Start, c.doors)), c.plane, "first door " + doors);
    }
}

TEST_F(CollisionFixture, WalkingFromTheStartPoseTowardsTheDoorStartsTheGame)
{
    for (const DoorCase& c : doorCases) {
        SCOPED_TRACE("door " + std::to_string(c.door));
        boxes.clear();
        ResetGameStats();
        AddRoom(MakeRoom(RoomType::Start, {c.door}));

        const glm::vec3 startPose = -c.outwards; // one unit from the centre, away from the door
        Walk(startPose, c.outwards, 1, 0.0f);
        EXPECT_FALSE(Stats().started);

        testing::internal::CaptureStdout();
        Walk(startPose, c.outwards, 3);
        // The whole output is compared, so the line may be printed only once during the walk.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Here you go!\n");
        EXPECT_TRUE(Stats().started);
    }
}

TEST_F(CollisionFixture, GoalVolumeIsAsDeepAsTheRoomIsWide)
{
    const oru::pcg::Room goal = MakeRoom(RoomType::Goal, {DoorDirection::NegativeZ}, {0, 0, 0}, 20.0f, 40.0f);
    AddRoom(goal);
    // The volume is 20 deep and ends at z = 10, while the room, 40 deep, ends at z = 20. The probe
    // at z = 15 is therefore in the room but outside the goal, and the one at z = 9 is inside
    // both.
    ExpectPlacement({boxes.back()->position, boxes.back()->size}, {{0, 0, 0}, {20, 5, 20}}, "goal volume");
    EXPECT_EQ(boxes.back()->category, RoomVolume);

    // Inside the room but beyond the volume, touching none of the room's boxes.
    TestOverlap({0, 0, 15});
    EXPECT_FALSE(Stats().finished);

    testing::internal::CaptureStdout();
    TestOverlap({0, 0, 9});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Stats().finished);
    EXPECT_EQ(out.rfind("Finished!\n", 0), 0u) << out;
}

} // namespace
} // namespace oru::quor::Collision::Testing
