/*
 * Checks where the library puts targets and how far they swing, over every room of the seeded
 * floors. The first test covers the bookkeeping: how many targets a room has, their indices and
 * their direction of movement. The second turns each target into the box it sweeps over a whole
 * swing and holds that box against the walls, floor, ceiling, door lanes and the targets before
 * it. In both, a target's index in its room decides its kind: even is a container, odd a suit.
 */
#include "FloorSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace oru::pcg::test {
namespace {

// The boxes the library places: a 1-unit container centred on even targets; on odd ones
// the suit's box, 2 wide and 5 tall, centred on the target.
constexpr float containerHalf = 0.5f;
// Half sizes, because boxes are built outwards from the target's centre.
constexpr float suitHalfWidth = 1.0f;
constexpr float suitHalfHeight = 2.5f;
// What the library's README promises around every swing.
constexpr float wallClearance = 1.0f;
constexpr float headroom = 0.5f;
// Half of the 3-wide band plus the extra half unit, so 2 units either side of the room's centre
// line.
constexpr float laneHalfWidth = 3.0f / 2.0f + 0.5f;
constexpr float spacing = 0.5f;

// Lower and upper bounds in world space of everything a target touches during its swing.
struct Swept {
    float x0, x1, y0, y1, z0, z1;
};

// Grows the box at rest by the swing on both sides. A container at x = 4 moving along x with speed
// 2 covers 4 - 0.5 - 2 = 1.5 to 6.5 in x, and only its own width in z.
Swept SweptBox(const Target& target, std::size_t index)
{
    const bool suit = index % 2 == 1;
    const float halfWidth = suit ? suitHalfWidth : containerHalf;
    const float halfHeight = suit ? suitHalfHeight : containerHalf;
    const Vec3& p = target.position;
    const Vec3& d = target.movement.direction;
    // The speed is taken as the reach of the swing to either side of the position, not as a rate.
    const float a = target.movement.speed;
    return {p[0] - halfWidth - std::fabs(d[0]) * a,  p[0] + halfWidth + std::fabs(d[0]) * a,
            p[1] - halfHeight - std::fabs(d[1]) * a, p[1] + halfHeight + std::fabs(d[1]) * a,
            p[2] - halfWidth - std::fabs(d[2]) * a,  p[2] + halfWidth + std::fabs(d[2]) * a};
}

class TargetPlacementTest : public SeededFloorTest {};

TEST_P(TargetPlacementTest, OneToThreeTargetsInEveryOrdinaryRoomAndNoneElsewhere)
{
    ForEachSeed([](const std::vector<Room>& rooms) {
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const Room& room = rooms[r];
            if (room.type != RoomType::Ordinary) {
                EXPECT_TRUE(room.targets.empty()) << "targets in a room of type " << room.type;
                continue;
            }
            EXPECT_GE(room.targets.size(), 1u);
            EXPECT_LE(room.targets.size(), 3u);
            for (std::size_t i = 0; i < room.targets.size(); ++i) {
                const Target& target = room.targets[i];
                EXPECT_EQ(target.roomIndex, r);
                EXPECT_EQ(target.indexInRoom, i);
                EXPECT_EQ(target.position[1], 0.0f);
                // Guards the write to unit[target.axis] below, which would be out of range for an
                // axis above 2.
                ASSERT_LT(target.axis, 3u);
                Vec3 unit{0.0f, 0.0f, 0.0f};
                unit[target.axis] = 1.0f;
                // The direction has to be exactly the positive unit vector of the axis, so
                // diagonal and negative directions fail.
                EXPECT_EQ(target.movement.direction, unit);
                EXPECT_GT(target.movement.speed, 0.0f);
                if (i % 2 == 1) {
                    EXPECT_NE(target.axis, 1u) << "a suit stands on the floor";
                }
            }
        }
    });
}

TEST_P(TargetPlacementTest, SwingsStayClearOfWallsFloorCeilingDoorLanesAndEachOther)
{
    ForEachSeed([](const std::vector<Room>& rooms) {
        for (const Room& room : rooms) {
            const float x0 = room.centre[0] - room.width / 2, x1 = room.centre[0] + room.width / 2;
            const float z0 = room.centre[2] - room.depth / 2, z1 = room.centre[2] + room.depth / 2;
            const float floorY = room.centre[1] - room.height / 2, ceilingY = room.centre[1] + room.height / 2;
            // True when the room has a door on at least one of the two given sides.
            auto hasDoor = [&room](int a, int b) {
                return std::any_of(room.doors.begin(), room.doors.end(), [=](int d) { return d == a || d == b; });
            };
            std::vector<Swept> boxes;
            for (std::size_t i = 0; i < room.targets.size(); ++i) {
                const Swept s = SweptBox(room.targets[i], i);
                EXPECT_GE(s.x0, x0 + wallClearance);
                EXPECT_LE(s.x1, x1 - wallClearance);
                EXPECT_GE(s.z0, z0 + wallClearance);
                EXPECT_LE(s.z1, z1 - wallClearance);
                if (i % 2 == 1) {
                    // The suit stands on the floor and is as tall as the lowest room.
                    EXPECT_GE(s.y0, floorY);
                    EXPECT_LE(s.y1, ceilingY);
                } else {
                    EXPECT_GE(s.y0, floorY + headroom);
                    EXPECT_LE(s.y1, ceilingY - headroom);
                }
                // The straight walk between doors on opposite or adjacent sides runs through
                // the 3-wide bands in line with the doors; swings keep half a unit more.
                if (hasDoor(0, 4)) {
                    EXPECT_TRUE(s.x1 <= room.centre[0] - laneHalfWidth || s.x0 >= room.centre[0] + laneHalfWidth)
                        << "in a z lane";
                }
                // The same rule for doors 2 and 6, whose lane runs along x and is therefore
                // measured in z.
                if (hasDoor(2, 6)) {
                    EXPECT_TRUE(s.z1 <= room.centre[2] - laneHalfWidth || s.z0 >= room.centre[2] + laneHalfWidth)
                        << "in an x lane";
                }
                // Boxes must be apart in x or in z; height does not count, so one target above
                // another fails. A gap of exactly 0.5 passes.
                for (const Swept& other : boxes) {
                    EXPECT_TRUE(s.x1 + spacing <= other.x0 || other.x1 + spacing <= s.x0 ||
                                s.z1 + spacing <= other.z0 || other.z1 + spacing <= s.z0)
                        << "two targets swing into each other";
                }
                // Added after the comparison, so a box is never tested against itself and each
                // pair is tested once.
                boxes.push_back(s);
            }
        }
    });
}

// Without an instantiation the parameterised tests would have no configurations to run on.
INSTANTIATE_TEST_SUITE_P(Floors, TargetPlacementTest, ::testing::ValuesIn(SampleConfigs()), ConfigName);

} // namespace
} // namespace oru::pcg::test
