/*
 * Checks the start band and the goal signs twice: on hand-built rooms, where the expected
 * positions can be worked out on paper, and on generated floors, where only their relation to the
 * rooms is known. MakeRoom builds the rooms for the first kind, and Inside answers for the second
 * which room holds a point. The band is also compared with the start plane from the collision
 * code, so that the line the player sees and the box that starts the game stay together.
 */
#include "level/WayMarks.h"

#include "collision/RoomBoxes.h"

#include "oru/pcg/FloorGenerator.h"
#include "oru/pcg/Types.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Where the marks that show the way go: the start band under the start plane,
// the goal signs in the goal room's door sides, facing out.

namespace {

using namespace oru::quor::Level;
using oru::pcg::DoorDirection;
using oru::pcg::Room;
using oru::pcg::RoomType;

// The height is fixed at 4, so the floor lies 2 below the centre and the ceiling 2 above it; the
// expected heights in the tests below rest on that.
Room MakeRoom(std::int32_t type, glm::vec3 centre, float width, float depth, std::vector<DoorDirection> doors)
{
    Room room;
    room.type = type;
    room.centre = {centre.x, centre.y, centre.z};
    room.width = width;
    room.depth = depth;
    room.height = 4.0f;
    room.doors = std::move(doors);
    return room;
}

// The bounds are inclusive, so a point on a wall plane shared by two rooms counts as inside both.
// A caller that needs one definite room has to step off the plane first.
bool Inside(const Room& room, const glm::vec3& point)
{
    return std::abs(point.x - room.centre[0]) <= room.width / 2.0f &&
           std::abs(point.z - room.centre[2]) <= room.depth / 2.0f &&
           std::abs(point.y - room.centre[1]) <= room.height / 2.0f;
}

TEST(WayMarks, TheStartBandLiesOnTheFloorUnderTheStartPlaneAcrossTheRoom)
{
    struct Case {
        DoorDirection door;
        glm::vec3 centre;
        glm::vec2 size;
    };
    // A start room at (10, 1, -4), 6 wide, 8 deep, 4 high: its floor is at -1.
    const float floor = -1.0f + startBandLift;
    // The band sits a quarter of the depth from the centre, 8 / 4 = 2, for the x doors as well,
    // which is why x becomes 12 and 8 and not 11.5 and 8.5. Its long side spans the room across
    // the walking direction: the width 6 for z doors, the depth 8 for x doors.
    for (const Case& c : {
             Case{DoorDirection::PositiveZ, {10.0f, floor, -2.0f}, {6.0f, startBandWidth}},
             Case{DoorDirection::PositiveX, {12.0f, floor, -4.0f}, {startBandWidth, 8.0f}},
             Case{DoorDirection::NegativeZ, {10.0f, floor, -6.0f}, {6.0f, startBandWidth}},
             Case{DoorDirection::NegativeX, {8.0f, floor, -4.0f}, {startBandWidth, 8.0f}},
         }) {
        SCOPED_TRACE("door " + std::to_string(c.door));
        const Room start = MakeRoom(RoomType::Start, {10.0f, 1.0f, -4.0f}, 6.0f, 8.0f, {c.door});
        // An ordinary room stands first in the list, so the start room must be found by its type
        // and not by its place.
        const auto band = StartBandPlacement({MakeRoom(0, {}, 20.0f, 20.0f, {}), start});
        ASSERT_TRUE(band.has_value());
        EXPECT_NEAR(band->centre.x, c.centre.x, 1e-5f);
        EXPECT_NEAR(band->centre.y, c.centre.y, 1e-5f);
        EXPECT_NEAR(band->centre.z, c.centre.z, 1e-5f);
        EXPECT_EQ(band->size, c.size);
        // Where the box that starts the game stands.
        const oru::quor::Collision::BoxPlacement plane = oru::quor::Collision::StartPlanePlacement(start);
        EXPECT_NEAR(band->centre.x, plane.position.x, 1e-5f);
        EXPECT_NEAR(band->centre.z, plane.position.z, 1e-5f);
    }
    // No start room, or one without a door, whose whole volume starts the game: no line.
    EXPECT_FALSE(StartBandPlacement({MakeRoom(0, {}, 6.0f, 8.0f, {DoorDirection::PositiveZ})}).has_value());
    EXPECT_FALSE(StartBandPlacement({MakeRoom(RoomType::Start, {}, 6.0f, 8.0f, {})}).has_value());
}

TEST(WayMarks, AGoalSignHangsInEachDoorSideUnderTheCeilingFacingOut)
{
    const Room goal =
        MakeRoom(RoomType::Goal, {0.0f, 0.0f, 20.0f}, 4.0f, 6.0f, {DoorDirection::NegativeZ, DoorDirection::PositiveX});
    const std::vector<DoorSign> signs = GoalSignPlacements({MakeRoom(0, {}, 20.0f, 20.0f, {}), goal});
    // The signs follow the order of the room's doors, which lets the checks below use fixed
    // indices.
    ASSERT_EQ(signs.size(), 2u);
    // The ceiling is at 2. The headroom is taken off to reach the sign's top edge, and half its
    // height to reach its centre.
    const float y = 2.0f - goalSignHeadroom - goalSignHeight / 2.0f;
    // The sign lies in the door's wall plane: 20 - 6 / 2 = 17 for the -z door, and 4 / 2 = 2 for
    // the +x door.
    EXPECT_EQ(signs[0].centre, glm::vec3(0.0f, y, 17.0f));
    EXPECT_EQ(signs[0].facing, glm::vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(signs[1].centre, glm::vec3(2.0f, y, 20.0f));
    EXPECT_EQ(signs[1].facing, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_LT(goalSignWidth, oru::pcg::doorWidth);
    EXPECT_TRUE(GoalSignPlacements({MakeRoom(0, {}, 4.0f, 4.0f, {DoorDirection::PositiveZ})}).empty());
}

// On the floors the game builds, the band is in the start room and each sign
// faces from the goal room into the room the player comes from.
TEST(WayMarks, OnGeneratedFloorsTheMarksStandWhereThePlayerPasses)
{
    for (const std::uint32_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        oru::pcg::FloorGeneratorParameter parameter(10, oru::pcg::GridTree);
        parameter.SetDimensions(oru::pcg::defaultMinWidth, oru::pcg::defaultMaxWidth, oru::pcg::defaultMinDepth,
                                oru::pcg::defaultMaxDepth, oru::pcg::defaultRoomHeight, oru::pcg::defaultRoomHeight);
        parameter.randomSeed = false;
        parameter.seed = seed;
        const std::vector<Room> rooms = oru::pcg::FloorGenerator(parameter).GetAllGeometry();

        const auto band = StartBandPlacement(rooms);
        ASSERT_TRUE(band.has_value());
        const auto start =
            std::find_if(rooms.begin(), rooms.end(), [](const Room& r) { return r.type == RoomType::Start; });
        // Without a start room there would be no band, so the assertion on the band above also
        // guards this dereference.
        EXPECT_TRUE(Inside(*start, band->centre));

        const std::vector<DoorSign> signs = GoalSignPlacements(rooms);
        ASSERT_FALSE(signs.empty());
        for (const DoorSign& sign : signs) {
            // The sign hangs in the plane between two rooms, where Inside would accept both. Half
            // a unit either way along its facing gives one point per side.
            const glm::vec3 behind = sign.centre - 0.5f * sign.facing;
            const glm::vec3 before = sign.centre + 0.5f * sign.facing;
            // With goal true this searches the goal rooms, with false all the other rooms, so a
            // point outside the floor fails either way.
            const auto holds = [&rooms](const glm::vec3& point, bool goal) {
                return std::any_of(rooms.begin(), rooms.end(), [&](const Room& r) {
                    return (r.type == RoomType::Goal) == goal && Inside(r, point);
                });
            };
            EXPECT_TRUE(holds(behind, true));
            EXPECT_TRUE(holds(before, false)) << "the sign faces no room";
        }
    }
}

} // namespace
