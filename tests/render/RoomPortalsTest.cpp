#include "render/RoomPortals.h"
#include "render/ShadowMapContent.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using oru::pcg::Room;
using oru::quor::Renderer::OpenGL::RoomPortals;
using oru::quor::Renderer::OpenGL::ViewFrustum;

Room MakeRoom(std::int32_t type, float x, float z, float width, float depth)
{
    Room room;
    room.type = type;
    room.centre = {x, 0.0f, z};
    room.width = width;
    room.depth = depth;
    room.height = 5.0f;
    return room;
}

void Link(Room& from, oru::pcg::DoorDirection side, const Room& to)
{
    from.doors.push_back(side);
    from.linkedRooms.push_back(to);
}

// Ordinary room A at the origin; a corridor C along +x to ordinary room B; a goal
// room G on A's +z side. Scene order A, C, B, G.
std::vector<Room> SmallFloor()
{
    Room a = MakeRoom(oru::pcg::Ordinary, 0.0f, 0.0f, 20.0f, 20.0f);
    Room c = MakeRoom(oru::pcg::Corridor, 15.0f, 0.0f, 10.0f, 3.0f);
    Room b = MakeRoom(oru::pcg::Ordinary, 30.0f, 0.0f, 20.0f, 20.0f);
    Room g = MakeRoom(oru::pcg::Goal, 0.0f, 16.0f, 12.0f, 12.0f);
    Link(a, oru::pcg::PositiveX, c);
    Link(a, oru::pcg::PositiveZ, g);
    Link(c, oru::pcg::NegativeX, a);
    Link(c, oru::pcg::PositiveX, b);
    Link(b, oru::pcg::NegativeX, c);
    Link(g, oru::pcg::NegativeZ, a);
    return {a, c, b, g};
}

struct View {
    const char* name;
    glm::vec3 eye;
    glm::vec3 direction;
    float fovDegrees;
    float aspect;
    std::string expected; // per room A, C, B, G: 1 in view
};

// Per room, 1 where the flag is set.
std::string Flags(const std::vector<std::uint8_t>& flags)
{
    std::string text;
    for (const std::uint8_t flag : flags) {
        text += flag != 0 ? '1' : '0';
    }
    return text;
}

std::string InView(RoomPortals& portals, const View& view, std::size_t roomCount)
{
    const glm::mat4 projection = glm::perspective(glm::radians(view.fovDegrees), view.aspect, 0.1f, 300.0f);
    const glm::mat4 viewMatrix = glm::lookAt(view.eye, view.eye + view.direction, glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<std::uint8_t> inView(roomCount, 7);
    portals.FindRoomsInView(view.eye, projection * viewMatrix, inView);
    return Flags(inView);
}

TEST(RoomPortals, RoomsInViewFollowTheDoorOpeningsTheViewTakesIn)
{
    const std::vector<View> views = {
        {"through the corridor into the far room", {0, 0, 0}, {1, 0, 0}, 60, 16.0f / 9.0f, "1110"},
        {"facing away from every door", {0, 0, 0}, {-1, 0, 0}, 60, 16.0f / 9.0f, "1000"},
        {"the gap to the goal room at the view's edge", {0, 0, 0}, {0, 0, 1}, 60, 16.0f / 9.0f, "1001"},
        // The goal room has no wall on its door side: A's wall pieces beside the
        // gap close it and are seen through the whole side.
        {"goal room looking at the wall beside the gap", {5, 0, 15.9f}, {0, 0, -1}, 30, 1.0f, "1001"},
        // Standing in the gap, on the plane A and C share; the near plane lies
        // beyond the opening, which still counts.
        {"in the doorway", {10, 0, 0}, {1, 0, 0}, 60, 16.0f / 9.0f, "1110"},
        // The gap from A to G lies within the view, but off to the side of the
        // corridor's end: the corridor's walls hide it.
        {"in the corridor looking back", {15, 0, 0}, {-1, 0, 0}, 60, 16.0f / 9.0f, "1100"},
        // From A's corner the corridor is seen at a slant: its far end, B's
        // opening, lies beside its near end on the screen, so B is hidden.
        {"from a corner at the corridor", {-9, 0, -9}, {1, 0, 0.4f}, 90, 16.0f / 9.0f, "1101"},
        {"above the ceiling", {0, 10, 0}, {1, 0, 0}, 60, 16.0f / 9.0f, "1111"},
    };
    RoomPortals portals;
    portals.Build(SmallFloor());
    for (const View& view : views) {
        EXPECT_EQ(InView(portals, view, 4), view.expected) << view.name;
    }
}

TEST(RoomPortals, DrawOrderGoesByDistanceToEachRoomsBox)
{
    RoomPortals portals;
    portals.Build(SmallFloor());
    // From inside A: G's near wall is 7 away, C's end 8 away (and 1.5 aside), B 18.
    std::vector<std::size_t> order{0, 1, 2, 3};
    portals.SortNearestFirst({2, 0, 3}, order);
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 3, 1, 2}));
    portals.SortNearestFirst({30, 0, 0}, order);
    EXPECT_EQ(order.front(), 2u);
    EXPECT_EQ(order[1], 1u);

    std::vector<std::size_t> otherScene{2, 1, 0};
    portals.SortNearestFirst({2, 0, 3}, otherScene);
    EXPECT_EQ(otherScene, (std::vector<std::size_t>{2, 1, 0})) << "left as it is";
}

// The rooms whose shadows are prepared: one door from a room in view, not in
// view themselves, nearest first; each once however many rooms in view lead to it.
TEST(RoomPortals, RoomsBeyondViewAreOneDoorFromTheViewNearestFirst)
{
    RoomPortals portals;
    portals.Build(SmallFloor());
    struct Case {
        const char* name;
        glm::vec3 eye;
        std::vector<std::uint8_t> inView; // A, C, B, G
        std::vector<std::size_t> expected;
    };
    const std::vector<Case> cases = {
        {"in A seeing A alone: C and G, G nearer", {2, 0, 3}, {1, 0, 0, 0}, {3, 1}},
        {"in A seeing A and C: B beyond C, G beside A", {2, 0, 3}, {1, 1, 0, 0}, {3, 2}},
        {"in B seeing B alone: C only", {30, 0, 0}, {0, 0, 1, 0}, {1}},
        {"seeing every room: none", {2, 0, 3}, {1, 1, 1, 1}, {}},
        {"seeing B and G, both leading to A and C", {2, 0, 3}, {0, 0, 1, 1}, {0, 1}},
    };
    std::vector<std::size_t> beyond{9};
    for (const Case& c : cases) {
        portals.RoomsBeyondView(c.eye, c.inView, beyond);
        EXPECT_EQ(beyond, c.expected) << c.name;
    }
    portals.RoomsBeyondView({2, 0, 3}, {1, 0, 0}, beyond);
    EXPECT_TRUE(beyond.empty()) << "a scene of another size";
}

// The rooms whose shadows are prepared for a turn of the head: those the eye
// sees into looking any way, and no others.
TEST(RoomPortals, RoomsInSightAreThoseAnyWayOfLookingShows)
{
    RoomPortals portals;
    portals.Build(SmallFloor());
    struct Case {
        const char* name;
        glm::vec3 eye;
        std::string expected; // A, C, B, G
    };
    const std::vector<Case> cases = {
        {"in A: the corridor and B ahead, G to the side", {0, 0, 0}, "1111"},
        // G's gap lies round A's corner from the corridor's end.
        {"in the corridor: A and B, not G", {15, 0, 0}, "1110"},
        {"in B: down the corridor into A, not G", {30, 0, 0}, "1110"},
        {"in the doorway between A and C", {10, 0, 0}, "1111"},
        {"above the ceiling: in no room", {0, 10, 0}, "1111"},
    };
    // Whatever the frame's view found stays as it was.
    const glm::vec3 eye(0.0f);
    const glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 300.0f) *
                                     glm::lookAt(eye, eye + glm::vec3(1, 0, 0), glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<std::uint8_t> inView(4, 0);
    portals.FindRoomsInView(eye, viewProjection, inView);
    const glm::mat4 narrowed = portals.NarrowedViewProjection(2, viewProjection);

    std::vector<std::uint8_t> inSight;
    for (const Case& c : cases) {
        inSight.assign(4, 7);
        portals.FindRoomsInSight(c.eye, inSight);
        EXPECT_EQ(Flags(inSight), c.expected) << c.name;
    }
    EXPECT_EQ(portals.NarrowedViewProjection(2, viewProjection), narrowed);
    inSight.assign(3, 0);
    portals.FindRoomsInSight({2, 0, 3}, inSight);
    EXPECT_EQ(inSight, (std::vector<std::uint8_t>{1, 1, 1})) << "a scene of another size";
}

TEST(RoomPortals, SceneOfAnotherSizeOrNoneBuiltFindsEveryRoom)
{
    const View ahead{"", {0, 0, 0}, {-1, 0, 0}, 60, 16.0f / 9.0f, ""};
    RoomPortals unbuilt;
    EXPECT_EQ(InView(unbuilt, ahead, 3), "111");
    RoomPortals portals;
    portals.Build(SmallFloor());
    EXPECT_EQ(InView(portals, ahead, 5), "11111");
    EXPECT_EQ(InView(portals, ahead, 0), "");
}

TEST(RoomPortals, ARoomSeenThroughADoorShowsOnlyInThePartOfTheScreenTheDoorCovers)
{
    RoomPortals portals;
    portals.Build(SmallFloor());
    const glm::vec3 eye(0.0f, 0.0f, 0.0f);
    const glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 300.0f) *
                                     glm::lookAt(eye, eye + glm::vec3(1, 0, 0), glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<std::uint8_t> inView(4, 0);
    portals.FindRoomsInView(eye, viewProjection, inView);
    ASSERT_EQ(inView, (std::vector<std::uint8_t>{1, 1, 1, 0}));

    // In B, straight down the corridor and off to its side: both within the
    // whole view, only the first within the corridor's end.
    const glm::vec3 half(0.5f);
    const glm::vec3 inLine(35.0f, 0.0f, 0.0f);
    const glm::vec3 aside(35.0f, 0.0f, 8.0f);
    const ViewFrustum whole(viewProjection);
    ASSERT_TRUE(whole.Intersects(inLine - half, inLine + half));
    ASSERT_TRUE(whole.Intersects(aside - half, aside + half));
    const ViewFrustum throughCorridor(portals.NarrowedViewProjection(2, viewProjection));
    EXPECT_TRUE(throughCorridor.Intersects(inLine - half, inLine + half));
    EXPECT_FALSE(throughCorridor.Intersects(aside - half, aside + half));
    // The room around the eye is seen over the whole screen.
    const ViewFrustum aroundTheEye(portals.NarrowedViewProjection(0, viewProjection));
    EXPECT_TRUE(aroundTheEye.Intersects(aside - half, aside + half));
}

} // namespace
