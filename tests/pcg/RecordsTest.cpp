/*
 * Fixes the memory layout and basic behaviour of the floor records. Member types and sizes are
 * checked by static_assert, so a change there stops the build, while member order is checked at
 * run time by comparing addresses in InDeclaredOrder. The remaining tests cover constructors, the
 * list of closed walls and the room text.
 */
#include "oru/pcg/Face.h"
#include "oru/pcg/FloorGenerator.h"
#include "oru/pcg/LevelBoundingBox.h"
#include "oru/pcg/RNG.h"
#include "oru/pcg/Room.h"
#include "oru/pcg/Target.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace oru::pcg {
namespace {

// Expands the members into a list of addresses that must rise strictly, and the first may not lie
// before the record itself. The members come in by reference, because copies would have addresses
// of their own. Gaps between members are allowed, so padding passes.
template <typename Record, typename... Members> bool InDeclaredOrder(const Record& record, const Members&... members)
{
    const char* addresses[] = {reinterpret_cast<const char*>(&members)...};
    for (std::size_t i = 1; i < sizeof...(Members); ++i) {
        if (!(addresses[i - 1] < addresses[i])) {
            return false;
        }
    }
    return reinterpret_cast<const char*>(&record) <= addresses[0];
}

// The game copies these records member by member, so their fields' types and order are fixed.
TEST(Records, LayoutsAreTheOnesTheGameCopies)
{
    static_assert(std::is_same_v<Vec3, std::array<float, 3>>);
    static_assert(sizeof(DoorDirection) == 4);

    Room room;
    static_assert(std::is_same_v<decltype(room.centre), Vec3> && std::is_same_v<decltype(room.width), float> &&
                  std::is_same_v<decltype(room.depth), float> && std::is_same_v<decltype(room.height), float> &&
                  std::is_same_v<decltype(room.type), std::int32_t> &&
                  std::is_same_v<decltype(room.doors), std::vector<DoorDirection>> &&
                  std::is_same_v<decltype(room.linkedRooms), std::vector<Room>> &&
                  std::is_same_v<decltype(room.targets), std::vector<Target>>);
    EXPECT_TRUE(InDeclaredOrder(room, room.centre, room.width, room.depth, room.height, room.type, room.doors,
                                room.linkedRooms, room.targets));

    Target target;
    // Where only the size is checked, the type may change as long as it stays four bytes wide.
    static_assert(std::is_same_v<decltype(target.position), Vec3> && sizeof(target.roomIndex) == 4 &&
                  sizeof(target.indexInRoom) == 4 && sizeof(target.axis) == 4 &&
                  std::is_same_v<decltype(target.movement), TargetMovement>);
    EXPECT_TRUE(
        InDeclaredOrder(target, target.position, target.roomIndex, target.indexInRoom, target.axis, target.movement));
    TargetMovement movement;
    static_assert(std::is_same_v<decltype(movement.direction), Vec3> &&
                  std::is_same_v<decltype(movement.speed), float>);
    EXPECT_TRUE(InDeclaredOrder(movement, movement.direction, movement.speed));

    Face face;
    static_assert(std::is_same_v<decltype(face.indices), std::vector<std::uint32_t>> &&
                  std::is_same_v<decltype(face.colour), Vec3> &&
                  std::is_same_v<decltype(face.diffuseTexture), std::string> &&
                  std::is_same_v<decltype(face.normalMap), std::string> && sizeof(face.surface) == 4);
    EXPECT_TRUE(InDeclaredOrder(face, face.vertices, face.indices, face.colour, face.diffuseTexture, face.normalMap,
                                face.surface));
    // 48 floats make the vector allocate, since an empty one may have a null pointer, whose
    // remainder would prove nothing. The buffer must start on a 32-byte boundary.
    face.vertices.resize(48);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(face.vertices.data()) % 32, 0u);

    FloorGeneratorParameter parameter(10, GridTree);
    static_assert(
        sizeof(parameter.strategy) == 1 && sizeof(parameter.roomCount) == 4 &&
        std::is_same_v<decltype(parameter.minWidth), float> && std::is_same_v<decltype(parameter.maxHeight), float> &&
        std::is_same_v<decltype(parameter.randomSeed), bool> &&
        std::is_same_v<decltype(parameter.seed), std::uint32_t> && std::is_same_v<decltype(parameter.printSeed), bool>);
    EXPECT_TRUE(InDeclaredOrder(parameter, parameter.strategy, parameter.roomCount, parameter.minWidth,
                                parameter.maxWidth, parameter.minDepth, parameter.maxDepth, parameter.minHeight,
                                parameter.maxHeight, parameter.randomSeed, parameter.seed, parameter.printSeed));

    // The generator's engine is the 5000-byte Mersenne twister of this standard library.
    static_assert(sizeof(std::mt19937) == 5000);
    // Five Vec3 of 12 bytes make 60, so one more data member or a virtual function stops the
    // build.
    static_assert(sizeof(LevelBoundingBox) == 5 * sizeof(Vec3));
}

TEST(Records, ParameterTakesCountStrategyAndDimensions)
{
    FloorGeneratorParameter parameter(10, GridTree);
    // The six numbers all differ, so a swapped or misplaced argument shows in one of the checks
    // below.
    parameter.SetDimensions(20.0f, 50.0f, 21.0f, 49.0f, 5.0f, 6.0f);
    EXPECT_EQ(parameter.roomCount, 10);
    EXPECT_EQ(parameter.strategy, GridTree);
    EXPECT_EQ(parameter.minWidth, 20.0f);
    EXPECT_EQ(parameter.maxWidth, 50.0f);
    EXPECT_EQ(parameter.minDepth, 21.0f);
    EXPECT_EQ(parameter.maxDepth, 49.0f);
    EXPECT_EQ(parameter.minHeight, 5.0f);
    EXPECT_EQ(parameter.maxHeight, 6.0f);
}

// The result follows the fixed order +z, +x, -z, -x, whatever the order of the doors, and a door
// listed twice counts once. For doors -x and +x the closed sides are +z and -z.
TEST(Records, DetermineClosedWallsListsTheSidesWithoutDoorsInOrder)
{
    using Doors = std::vector<DoorDirection>;
    struct Case {
        Doors doors;
        Doors closed;
    };
    // The four sides are numbered 0, 2, 4 and 6, so 3 falls between them. With it and -z as doors,
    // the other three sides are still reported closed.
    const DoorDirection odd = static_cast<DoorDirection>(3);
    const Case cases[] = {
        {{}, {PositiveZ, PositiveX, NegativeZ, NegativeX}},
        {{PositiveZ}, {PositiveX, NegativeZ, NegativeX}},
        {{NegativeX, PositiveX}, {PositiveZ, NegativeZ}},
        {{PositiveZ, PositiveX, NegativeZ, NegativeX}, {}},
        {{PositiveX, PositiveX}, {PositiveZ, NegativeZ, NegativeX}},
        {{odd, NegativeZ}, {PositiveZ, PositiveX, NegativeX}}, // sides other than the four mean nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Room::DetermineClosedWalls(c.doors), c.closed) << "with " << c.doors.size() << " doors";
    }
}

TEST(Records, TargetMovementConstructors)
{
    const TargetMovement standing;
    EXPECT_EQ(standing.direction, (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(standing.speed, 3.0f);

    const TargetMovement given(Vec3{0.5f, -1.0f, 2.0f}, 1.25f);
    EXPECT_EQ(given.direction, (Vec3{0.5f, -1.0f, 2.0f}));
    EXPECT_EQ(given.speed, 1.25f);

    struct Case {
        std::uint8_t axis;
        Vec3 direction;
    };
    // Axes 0, 1 and 2 give the unit vectors of x, y and z. Axis 3 and the largest byte value, 255,
    // give a zero direction, while the speed is still taken over.
    for (const Case c :
         {Case{0, {1, 0, 0}}, Case{1, {0, 1, 0}}, Case{2, {0, 0, 1}}, Case{3, {0, 0, 0}}, Case{255, {0, 0, 0}}}) {
        const TargetMovement byAxis(c.axis, 2.5f);
        // Widened to int because a stream prints a std::uint8_t as a character.
        EXPECT_EQ(byAxis.direction, c.direction) << "axis " << int{c.axis};
        EXPECT_EQ(byAxis.speed, 2.5f);
    }

    // A target built from a movement copies it and starts at the origin.
    const Target target(given);
    EXPECT_EQ(target.movement.direction, given.direction);
    EXPECT_EQ(target.movement.speed, given.speed);
    EXPECT_EQ(target.position, (Vec3{0.0f, 0.0f, 0.0f}));
}

TEST(Records, RoomMeasurementsNameTypeCentreSizeDoorsAndTargets)
{
    Room room;
    room.type = RoomType::Goal;
    room.centre = {1.5f, 0.0f, -2.0f};
    room.width = 12.0f;
    room.depth = 14.0f;
    room.height = 5.0f;
    room.doors = {NegativeX};
    const std::string text = room.PrintRoomMeasurements(false);
    EXPECT_NE(text.find("goal"), std::string::npos) << text;
    EXPECT_NE(text.find("(1.50, 0.00, -2.00)"), std::string::npos) << text;
    EXPECT_NE(text.find("12.00 x 14.00 x 5.00"), std::string::npos) << text;
    // Doors are printed as their numbers; NegativeX is 6.
    EXPECT_NE(text.find("doors [6]"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line per room";

    Target target(TargetMovement(std::uint8_t{2}, 1.5f));
    // The axis is set here as well as in the movement, both to 2, and the verbose text must then
    // read along z.
    target.axis = 2;
    room.targets.push_back(target);
    const std::string verbose = room.PrintRoomMeasurements(true);
    EXPECT_NE(verbose.find("targets 1"), std::string::npos) << verbose;
    EXPECT_NE(verbose.find("along z by 1.50"), std::string::npos) << verbose;
}

} // namespace
} // namespace oru::pcg
