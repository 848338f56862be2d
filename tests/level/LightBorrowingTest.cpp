/*
 * Checks how rooms of non-zero type swap their own lights for those of the rooms they link to. The
 * cases build small levels by hand, run BorrowLights over them and read back which lights a room
 * ended up with. The lights are changed in place, room after room, so the order of the level
 * matters as well as the order of the links.
 */
#include "level/LightBorrowing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using oru::pcg::Room;
using oru::quor::Level::BorrowLights;
using oru::quor::Level::PointLight;

Room MakeRoom(float x, std::int32_t type)
{
    Room room;
    room.centre = {x, 0.0f, 0.0f};
    room.type = type;
    return room;
}

// Each room starts with one light at its centre; a light is named by its x.
struct Level {
    // Runs parallel to lights: index i must mean the same room in both, which is why Add extends
    // the two together.
    std::vector<Room> rooms;
    std::vector<std::vector<PointLight>> lights;

    void Add(const Room& room)
    {
        rooms.push_back(room);
        lights.push_back({PointLight{glm::vec3(room.centre[0], room.centre[1], room.centre[2])}});
    }
    std::vector<float> LightsOf(std::size_t index) const
    {
        std::vector<float> xs;
        for (const PointLight& light : lights[index]) {
            xs.push_back(light.position.x);
        }
        return xs;
    }
};

TEST(LightBorrowingTest, CorridorTakesBothRoomsLightsInLinkOrder)
{
    const Room a = MakeRoom(0.0f, oru::pcg::Ordinary);
    const Room b = MakeRoom(60.0f, oru::pcg::Ordinary);
    Room corridor = MakeRoom(30.0f, oru::pcg::Corridor);
    // The links run against the level's order (a, corridor, b), so 60 before 0 in the result can
    // come from the link order alone. The corridor's own light at 30 is gone.
    corridor.linkedRooms = {b, a};

    Level level;
    level.Add(a);
    level.Add(corridor);
    level.Add(b);
    BorrowLights(level.rooms, level.lights);

    EXPECT_EQ(level.LightsOf(0), std::vector<float>{0.0f});
    EXPECT_EQ(level.LightsOf(1), (std::vector<float>{60.0f, 0.0f}));
    EXPECT_EQ(level.LightsOf(2), std::vector<float>{60.0f});
}

TEST(LightBorrowingTest, SelfLinkContributesNothingAndNoLinksMeansNoLight)
{
    const Room a = MakeRoom(0.0f, oru::pcg::Ordinary);
    Room start = MakeRoom(10.0f, oru::pcg::Start);
    // Both self links are skipped and the room's own light is still dropped: of 10, 0, 10 just the
    // 0 remains.
    start.linkedRooms = {start, a, start};
    Room goal = MakeRoom(20.0f, oru::pcg::Goal);
    Room ordinaryWithLinks = MakeRoom(40.0f, oru::pcg::Ordinary);
    ordinaryWithLinks.linkedRooms = {a};

    Level level;
    level.Add(start);
    level.Add(a);
    level.Add(goal);
    level.Add(ordinaryWithLinks);
    BorrowLights(level.rooms, level.lights);

    EXPECT_EQ(level.LightsOf(0), std::vector<float>{0.0f});
    // The goal has no links, so it loses its own light and gets nothing in return.
    EXPECT_TRUE(level.lights[2].empty());
    // Only rooms of non-zero type borrow.
    EXPECT_EQ(level.LightsOf(3), std::vector<float>{40.0f});
}

// A room sees the rooms before it as already changed and the rooms after it as built.
TEST(LightBorrowingTest, LaterRoomsSeeWhatEarlierRoomsBorrowed)
{
    const Room a = MakeRoom(0.0f, oru::pcg::Ordinary);
    const Room b = MakeRoom(60.0f, oru::pcg::Ordinary);
    Room corridor = MakeRoom(30.0f, oru::pcg::Corridor);
    corridor.linkedRooms = {a, b};
    Room start = MakeRoom(-30.0f, oru::pcg::Start);
    start.linkedRooms = {corridor};

    // The corridor has already swapped its 30 for 0 and 60 when the start room copies from it.
    Level startLast;
    startLast.Add(a);
    startLast.Add(corridor);
    startLast.Add(b);
    startLast.Add(start);
    BorrowLights(startLast.rooms, startLast.lights);
    EXPECT_EQ(startLast.LightsOf(3), (std::vector<float>{0.0f, 60.0f}));

    // Now the start room comes first and finds the corridor as built, so it gets 30.
    Level startFirst;
    startFirst.Add(start);
    startFirst.Add(a);
    startFirst.Add(corridor);
    startFirst.Add(b);
    BorrowLights(startFirst.rooms, startFirst.lights);
    EXPECT_EQ(startFirst.LightsOf(0), std::vector<float>{30.0f});
    EXPECT_EQ(startFirst.LightsOf(2), (std::vector<float>{0.0f, 60.0f}));
}

TEST(LightBorrowingTest, LinksMatchEveryRoomWithExactlyTheSameCentre)
{
    const Room a = MakeRoom(0.0f, oru::pcg::Ordinary);
    Room twin = MakeRoom(0.0f, oru::pcg::Ordinary);
    twin.width = 7.0f; // same centre, different room: still matched
    Room nearlyA = a;
    // Tiny but not zero: a comparison with a tolerance would match this link to a and twin as well
    // and give four lights instead of two.
    nearlyA.centre[2] = 1e-6f;
    Room corridor = MakeRoom(30.0f, oru::pcg::Corridor);
    corridor.linkedRooms = {nearlyA, a};

    Level level;
    level.Add(a);
    level.Add(corridor);
    level.Add(twin);
    // Both lights have x = 0, so y tells the twin's light from a's.
    level.lights[2][0].position.y = 9.0f;
    BorrowLights(level.rooms, level.lights);

    ASSERT_EQ(level.lights[1].size(), 2u);
    EXPECT_EQ(level.lights[1][0].position.y, 0.0f);
    EXPECT_EQ(level.lights[1][1].position.y, 9.0f);
}

TEST(LightBorrowingTest, RecordOverloadWorksOnRoomRecordsInPlace)
{
    struct Record {
        Room room;
        std::vector<PointLight> lights;
        std::string name;
    };
    const Room a = MakeRoom(0.0f, oru::pcg::Ordinary);
    Room goal = MakeRoom(30.0f, oru::pcg::Goal);
    goal.linkedRooms = {a};
    std::vector<Record> records;
    records.push_back({a, {PointLight{glm::vec3(0.0f)}}, "a"});
    // Two lights of its own, to show that the whole list is replaced and not just its first entry.
    records.push_back({goal, {PointLight{glm::vec3(30.0f)}, PointLight{glm::vec3(31.0f)}}, "goal"});

    BorrowLights(records);

    ASSERT_EQ(records[1].lights.size(), 1u);
    EXPECT_EQ(records[1].lights[0].position, glm::vec3(0.0f));
    EXPECT_EQ(records[0].lights.size(), 1u);
    EXPECT_EQ(records[1].name, "goal");
}

} // namespace
