/*
 * Checks the geometric rules a generated floor must keep for the game to be playable: how rooms
 * touch and join, that none overlap or are cut off, and that the player starts in a clear spot.
 * Each parameterised test hands ForEachSeed a lambda that inspects one floor's list of rooms. The
 * helpers reduce rooms to footprints on the x-z plane and to door sides, and find a linked room in
 * the list by its centre. Most comparisons of coordinates are exact, so the generator has to place
 * neighbouring rooms without rounding differences.
 */
#include "FloorSamples.h"

#include "oru/pcg/LevelBoundingBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace oru::pcg::test {
namespace {

// Extent of a room on the ground plane. Height can be left out because all rooms share one floor
// and height, which has its own test below.
struct Footprint {
    float x0, x1, z0, z1;
};

Footprint FootprintOf(const Room& room)
{
    return {room.centre[0] - room.width / 2, room.centre[0] + room.width / 2, room.centre[2] - room.depth / 2,
            room.centre[2] + room.depth / 2};
}

// The comparisons are strict, so rooms that merely touch do not intersect: with one ending at x =
// 5 and the next starting there, 5 < 5 is false. Rooms joined by a door rely on this.
bool Intersect(const Footprint& a, const Footprint& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.z0 < b.z1 && b.z0 < a.z1;
}

// Where the room's side `door` lies, and the span it covers along that side.
struct Side {
    // A z coordinate for doors 0 and 4, an x coordinate for the others; low and high run along the
    // other axis.
    float plane;
    float low, high;
};

// Door 0 is the +z side, 2 is +x, 4 is -z, and whatever else comes in is treated as -x. The door
// test therefore asserts that the value is 0, 2, 4 or 6 before calling this.
Side SideOf(const Room& room, int door)
{
    const Footprint f = FootprintOf(room);
    switch (door) {
    case 0:
        return {f.z1, f.x0, f.x1};
    case 2:
        return {f.x1, f.z0, f.z1};
    case 4:
        return {f.z0, f.x0, f.x1};
    default:
        return {f.x0, f.z0, f.z1};
    }
}

// Returns all matches and not just the first, so a caller can tell a missing room from two rooms
// on one centre. The centres must be equal to the last bit.
std::vector<std::size_t> RoomsAt(const std::vector<Room>& rooms, const Vec3& centre)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].centre == centre) {
            found.push_back(i);
        }
    }
    return found;
}

// Compares doors and targets in order, so the same doors listed differently count as another room.
// The sizes are compared first, which keeps the index loop within both target lists.
bool SameRoomWithoutLinks(const Room& a, const Room& b)
{
    if (a.centre != b.centre || a.width != b.width || a.depth != b.depth || a.height != b.height || a.type != b.type ||
        a.doors != b.doors || a.targets.size() != b.targets.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.targets.size(); ++i) {
        if (a.targets[i].position != b.targets[i].position ||
            a.targets[i].movement.direction != b.targets[i].movement.direction ||
            a.targets[i].movement.speed != b.targets[i].movement.speed) {
            return false;
        }
    }
    return true;
}

class FloorLayoutTest : public SeededFloorTest {};

TEST_P(FloorLayoutTest, RoomsShareOneFloorAndHeight)
{
    ForEachSeed([](const std::vector<Room>& rooms) {
        for (const Room& room : rooms) {
            ASSERT_EQ(room.centre[1], 0.0f);
            ASSERT_EQ(room.height, 5.0f);
        }
    });
}

TEST_P(FloorLayoutTest, StartComesFirstAndOneGoalExistsEachWithOneSquareRoomAndOneDoor)
{
    const int ordinaryWanted = GetParam().ordinaryRooms;
    ForEachSeed([ordinaryWanted](const std::vector<Room>& rooms) {
        ASSERT_FALSE(rooms.empty());
        EXPECT_EQ(rooms.front().type, RoomType::Start);
        EXPECT_EQ(rooms.front().doors.size(), 1u);
        EXPECT_EQ(rooms.front().width, rooms.front().depth);
        int starts = 0, goals = 0, ordinary = 0;
        for (const Room& room : rooms) {
            ASSERT_GE(room.type, 0);
            ASSERT_LE(room.type, 3);
            // The comparison adds 1 when true and 0 when false.
            starts += room.type == RoomType::Start;
            ordinary += room.type == RoomType::Ordinary;
            if (room.type == RoomType::Goal) {
                ++goals;
                EXPECT_EQ(room.doors.size(), 1u);
                // The game's goal volume is width x width.
                EXPECT_EQ(room.width, room.depth);
            }
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(goals, 1);
        EXPECT_EQ(ordinary, ordinaryWanted);
    });
}

TEST_P(FloorLayoutTest, DoorsJoinOrdinaryRoomsToMatchingOpeningsWithoutHoles)
{
    ForEachSeed([](const std::vector<Room>& rooms) {
        for (const Room& room : rooms) {
            // Doors and linked rooms are parallel lists: entry d of one belongs to entry d of the
            // other.
            ASSERT_EQ(room.doors.size(), room.linkedRooms.size());
            for (std::size_t d = 0; d < room.doors.size(); ++d) {
                const int door = room.doors[d];
                ASSERT_TRUE(door == 0 || door == 2 || door == 4 || door == 6) << door;
                ASSERT_EQ(std::count(room.doors.begin(), room.doors.end(), room.doors[d]), 1) << "doubled door";

                const std::vector<std::size_t> matches = RoomsAt(rooms, room.linkedRooms[d].centre);
                ASSERT_EQ(matches.size(), 1u) << "linked room not found by its centre";
                const Room& other = rooms[matches.front()];
                EXPECT_TRUE(SameRoomWithoutLinks(room.linkedRooms[d], other)) << "linked room is not a copy";

                // Opposite sides differ by 4 modulo 8: 0 pairs with 4, and 6 gives 10 % 8 = 2.
                const int facing = (door + 4) % 8;
                const auto back = std::find(other.doors.begin(), other.doors.end(), facing);
                ASSERT_NE(back, other.doors.end()) << "no door back";
                // The position of the door back is also the position of its link, which must lead
                // to the room we came from and not merely to some room on that side.
                EXPECT_EQ(other.linkedRooms[static_cast<std::size_t>(back - other.doors.begin())].centre, room.centre);
                // Comparing the two booleans with "not equal" demands that exactly one of the
                // rooms is ordinary.
                ASSERT_NE(room.type == RoomType::Ordinary, other.type == RoomType::Ordinary)
                    << "a door must join an ordinary room to a corridor, start or goal room";

                const Side mine = SideOf(room, door);
                const Side theirs = SideOf(other, facing);
                EXPECT_EQ(mine.plane, theirs.plane) << "rooms across a door do not touch";
                // Equal sums mean equal midpoints, without the halving: a wall from 0 to 8 and an
                // opening from 2.5 to 5.5 both give 8.
                EXPECT_EQ(mine.low + mine.high, theirs.low + theirs.high) << "door centres differ";

                // The open side of the other room must lie within the ordinary room's wall, so
                // the two wall pieces around the gap close everything but the gap.
                const Side wall = room.type == RoomType::Ordinary ? mine : theirs;
                const Side opening = room.type == RoomType::Ordinary ? theirs : mine;
                // Strictly wider than the gap of 3, so with the centres aligned some wall is left
                // on both sides of it.
                EXPECT_GT(wall.high - wall.low, 3.0f);
                EXPECT_LE(wall.low, opening.low);
                EXPECT_GE(wall.high, opening.high);
                const Room& open = room.type == RoomType::Ordinary ? other : room;
                if (open.type == RoomType::Corridor) {
                    EXPECT_EQ(opening.high - opening.low, 3.0f) << "a corridor is as wide as the gap";
                }
            }
        }
    });
}

TEST_P(FloorLayoutTest, RoomsDoNotOverlapAndNoFacesShareAPlaneArea)
{
    ForEachSeed([](const std::vector<Room>& rooms) {
        std::vector<Footprint> footprints;
        for (const Room& room : rooms) {
            footprints.push_back(FootprintOf(room));
        }
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            for (std::size_t j = i + 1; j < rooms.size(); ++j) {
                ASSERT_FALSE(Intersect(footprints[i], footprints[j])) << "rooms " << i << " and " << j << " overlap";
            }
        }
        // Faces grouped by plane; two that share an area there would flicker.
        std::map<std::pair<int, float>, std::vector<std::pair<PlaneRect, std::size_t>>> planes;
        // The plane's coordinate is part of the key and is matched exactly, so only faces in the
        // very same plane are compared. The room index is kept for the failure message; two faces
        // of one room are checked against each other as well.
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            for (const Face& face : rooms[i].GenerateGeometry3D()) {
                const PlaneRect rect = FaceRect(face);
                planes[{rect.axis, rect.coordinate}].push_back({rect, i});
            }
        }
        for (const auto& [plane, rects] : planes) {
            for (std::size_t a = 0; a < rects.size(); ++a) {
                for (std::size_t b = a + 1; b < rects.size(); ++b) {
                    ASSERT_FALSE(OverlapWithArea(rects[a].first, rects[b].first))
                        << "faces of rooms " << rects[a].second << " and " << rects[b].second << " share a plane area";
                }
            }
        }
    });
}

// A breadth-first search from room 0, which another test shows to be the start. A linked room is
// looked up by its centre, so the search goes on from the entry in the list and not from the copy
// held by the link.
TEST_P(FloorLayoutTest, EveryRoomIsReachableFromTheStart)
{
    ForEachSeed([](const std::vector<Room>& rooms) {
        std::vector<bool> reached(rooms.size(), false);
        std::deque<std::size_t> queue{0};
        reached[0] = true;
        while (!queue.empty()) {
            const Room& room = rooms[queue.front()];
            queue.pop_front();
            for (const Room& linked : room.linkedRooms) {
                for (const std::size_t next : RoomsAt(rooms, linked.centre)) {
                    // Rooms are marked when queued, not when visited. Since doors lead both ways,
                    // this keeps a room from being queued twice and lets the loop end.
                    if (!reached[next]) {
                        reached[next] = true;
                        queue.push_back(next);
                    }
                }
            }
        }
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            EXPECT_TRUE(reached[i]) << "room " << i << " cannot be reached";
        }
    });
}

TEST_P(FloorLayoutTest, PlayerStartsInsideTheStartRoomWithTheStartPlaneAheadAndClear)
{
    ForEachSeed([](const std::vector<Room>& rooms) {
        const Room& start = rooms.front();
        ASSERT_EQ(start.doors.size(), 1u);
        const int door = start.doors.front();
        const float x = start.centre[0], z = start.centre[2], w = start.width, d = start.depth;
        // The game's start pose and start plane for the first door.
        Vec3 player = start.centre;
        Footprint plane{};
        // Distances along the walking direction, negated for doors 4 and 6 so that they grow
        // towards the door in all four cases. The same two checks then serve every door.
        float planeAlong = 0.0f, playerAlong = 0.0f, doorAlong = 0.0f;
        // Half the thickness of the start plane.
        const float t = 0.025f;
        switch (door) {
        case 0:
            player[2] -= 1;
            // The plane reaches a full room width to either side of the centre, twice as wide as
            // the room, so it sticks out through the side walls. That is why the other rooms are
            // checked against it at the end.
            plane = {x - w, x + w, z + 0.25f * d - t, z + 0.25f * d + t};
            planeAlong = z + 0.25f * d, playerAlong = player[2], doorAlong = z + d / 2;
            break;
        case 2:
            player[0] -= 1;
            // The depth is used along x too; the start room is square, so it equals the width.
            plane = {x + 0.25f * d - t, x + 0.25f * d + t, z - d, z + d};
            planeAlong = x + 0.25f * d, playerAlong = player[0], doorAlong = x + w / 2;
            break;
        case 4:
            player[2] += 1;
            // With z = 0 and d = 8, the player stands at z = 1 and the plane at z = -2. Negated,
            // that is player -1, plane 2 and door 4, in walking order.
            plane = {x - w, x + w, z - 0.25f * d - t, z - 0.25f * d + t};
            planeAlong = -(z - 0.25f * d), playerAlong = -player[2], doorAlong = -(z - d / 2);
            break;
        default:
            player[0] += 1;
            plane = {x - 0.25f * d - t, x - 0.25f * d + t, z - d, z + d};
            planeAlong = -(x - 0.25f * d), playerAlong = -player[0], doorAlong = -(x - w / 2);
            break;
        }
        EXPECT_EQ(LevelBoundingBox::Enclose(rooms).startPosition, player);
        // The player's 0.5 box starts clear of the plane, which lies inside the room before the door.
        EXPECT_LT(playerAlong + 0.25f, planeAlong - t);
        EXPECT_LT(planeAlong + t, doorAlong);
        const Footprint room = FootprintOf(start);
        EXPECT_TRUE(player[0] - 0.25f > room.x0 && player[0] + 0.25f < room.x1 && player[2] - 0.25f > room.z0 &&
                    player[2] + 0.25f < room.z1);
        // Nobody walks through the start plane from another room.
        for (std::size_t i = 1; i < rooms.size(); ++i) {
            EXPECT_FALSE(Intersect(plane, FootprintOf(rooms[i]))) << "start plane reaches into room " << i;
        }
    });
}

// Runs each test above once per sample configuration, named by ConfigName.
INSTANTIATE_TEST_SUITE_P(Floors, FloorLayoutTest, ::testing::ValuesIn(SampleConfigs()), ConfigName);

} // namespace
} // namespace oru::pcg::test
