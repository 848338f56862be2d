#include "FloorBuilder.h"

#include <deque>

namespace oru::pcg::detail {

namespace {

// Square, so that a start plane a quarter of the room's depth from its centre lies inside it
// whichever way the door faces; 12 leaves the player 2 units behind the plane.
constexpr float startRoomSide = 12.0f;
constexpr float smallestGoalSide = 10.0f;
constexpr std::int32_t goalSideSteps = 2; // 10, 12 or 14: always narrower than any ordinary side
// Rooms that are not joined by a door keep this far apart, so no two walls share a plane.
constexpr float separation = 1.0f;

struct Rect {
    float x0, x1, z0, z1;
};

Rect Footprint(const Room& room)
{
    return {room.centre[0] - room.width / 2.0f, room.centre[0] + room.width / 2.0f, room.centre[2] - room.depth / 2.0f,
            room.centre[2] + room.depth / 2.0f};
}

bool Overlaps(const Rect& a, const Rect& b, float margin)
{
    return a.x0 - margin < b.x1 && b.x0 < a.x1 + margin && a.z0 - margin < b.z1 && b.z0 < a.z1 + margin;
}

// Where the game puts the start room's trigger plane: a quarter of the depth from the centre
// towards the first door, twice the room's size across.
Rect StartPlaneFootprint(const Room& start)
{
    const float x = start.centre[0];
    const float z = start.centre[2];
    const float offset = 0.25f * start.depth;
    const float thin = 0.025f;
    switch (start.doors.front()) {
    case PositiveZ:
        return {x - start.width, x + start.width, z + offset - thin, z + offset + thin};
    case NegativeZ:
        return {x - start.width, x + start.width, z - offset - thin, z - offset + thin};
    case PositiveX:
        return {x + offset - thin, x + offset + thin, z - start.depth, z + start.depth};
    case NegativeX:
    default:
        return {x - offset - thin, x - offset + thin, z - start.depth, z + start.depth};
    }
}

float HalfExtent(const Room& room, DoorDirection side)
{
    return (side == PositiveX || side == NegativeX ? room.width : room.depth) / 2.0f;
}

// A square room docked flush against `side` of `host`, its one door facing the host.
Room DockedRoom(const Room& host, DoorDirection side, float sideLength, std::int32_t type)
{
    Room room;
    room.type = type;
    room.width = sideLength;
    room.depth = sideLength;
    room.height = host.height;
    const float distance = HalfExtent(host, side) + sideLength / 2.0f;
    room.centre = host.centre;
    switch (side) {
    case PositiveZ:
        room.centre[2] += distance;
        break;
    case PositiveX:
        room.centre[0] += distance;
        break;
    case NegativeZ:
        room.centre[2] -= distance;
        break;
    case NegativeX:
        room.centre[0] -= distance;
        break;
    }
    room.doors = {Opposite(side)};
    return room;
}

struct Dock {
    std::size_t host;
    DoorDirection side;
};

bool IsClear(const Rect& area, const std::vector<Rect>& taken, std::size_t except)
{
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (i != except && Overlaps(area, taken[i], separation)) {
            return false;
        }
    }
    return true;
}

std::vector<int> TreeDistances(const FloorBuilder& builder, std::size_t ordinaryCount, std::size_t from)
{
    // Ordinary rooms reach each other through one corridor, so two hops make one step.
    std::vector<int> hops(builder.rooms.size(), -1);
    std::deque<std::size_t> queue{from};
    hops[from] = 0;
    while (!queue.empty()) {
        const std::size_t room = queue.front();
        queue.pop_front();
        for (const Link& link : builder.links[room]) {
            if (hops[link.other] < 0) {
                hops[link.other] = hops[room] + 1;
                queue.push_back(link.other);
            }
        }
    }
    hops.resize(ordinaryCount);
    return hops;
}

// Sides of ordinary rooms with neither a door nor a neighbour cell, in random order.
std::vector<Dock> FreeSides(const FloorBuilder& builder, const GridTree& tree, RNG& rng)
{
    std::vector<Dock> docks;
    const std::vector<Cell>& cells = tree.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (const DoorDirection side : axisSides) {
            if (!builder.HasDoor(i, side) && !tree.IsOccupied(Neighbour(cells[i], side))) {
                docks.push_back({i, side});
            }
        }
    }
    // Fisher-Yates with our own range mapping, so the order is the same on every library.
    for (std::size_t i = docks.size(); i > 1; --i) {
        std::swap(docks[i - 1], docks[static_cast<std::size_t>(rng.Range(0, static_cast<std::int32_t>(i) - 1))]);
    }
    return docks;
}

// Docks the start room on the first free side where it and its start plane stay clear of other
// rooms; marks both as taken and removes the side from `docks`.
Dock DockStartRoom(FloorBuilder& builder, std::vector<Dock>& docks, std::vector<Rect>& taken, std::size_t& startIndex)
{
    // The outermost room of the grid always has a free side if the plane is left out of the
    // check, so that is the fallback.
    std::size_t chosen = docks.size();
    for (const bool withPlane : {true, false}) {
        for (std::size_t d = 0; d < docks.size() && chosen == docks.size(); ++d) {
            const Room candidate =
                DockedRoom(builder.rooms[docks[d].host], docks[d].side, startRoomSide, RoomType::Start);
            if (IsClear(Footprint(candidate), taken, docks[d].host) &&
                (!withPlane || IsClear(StartPlaneFootprint(candidate), taken, taken.size()))) {
                chosen = d;
            }
        }
        if (chosen != docks.size()) {
            break;
        }
    }
    if (chosen == docks.size()) {
        chosen = 0; // unreachable: the easternmost room's east side is always clear
    }
    const Dock dock = docks[chosen];
    startIndex = builder.Add(DockedRoom(builder.rooms[dock.host], dock.side, startRoomSide, RoomType::Start));
    builder.Join(dock.host, dock.side, startIndex);
    taken.push_back(Footprint(builder.rooms[startIndex]));
    taken.push_back(StartPlaneFootprint(builder.rooms[startIndex]));
    docks.erase(docks.begin() + static_cast<std::ptrdiff_t>(chosen));
    return dock;
}

// Docks the goal room as far from the start as the tree allows; ties keep the shuffled order.
std::size_t DockGoalRoom(FloorBuilder& builder, std::vector<Dock>& docks, const std::vector<Rect>& taken,
                         std::size_t startHost, std::size_t ordinaryCount, RNG& rng)
{
    const std::vector<int> distance = TreeDistances(builder, ordinaryCount, startHost);
    std::stable_sort(docks.begin(), docks.end(),
                     [&distance](const Dock& a, const Dock& b) { return distance[a.host] > distance[b.host]; });
    const float side = smallestGoalSide + 2.0f * static_cast<float>(rng.Range(0, goalSideSteps));
    std::size_t chosen = 0;
    while (chosen + 1 < docks.size() &&
           !IsClear(Footprint(DockedRoom(builder.rooms[docks[chosen].host], docks[chosen].side, side, RoomType::Goal)),
                    taken, docks[chosen].host)) {
        ++chosen;
    }
    const Dock dock = docks[chosen];
    const std::size_t goalIndex = builder.Add(DockedRoom(builder.rooms[dock.host], dock.side, side, RoomType::Goal));
    builder.Join(dock.host, dock.side, goalIndex);
    return goalIndex;
}

} // namespace

DockedRooms DockStartAndGoal(FloorBuilder& builder, const GridTree& tree, RNG& rng)
{
    std::vector<Rect> taken;
    taken.reserve(builder.rooms.size() + 2);
    for (const Room& room : builder.rooms) {
        taken.push_back(Footprint(room));
    }
    std::vector<Dock> docks = FreeSides(builder, tree, rng);
    DockedRooms docked{0, 0};
    const Dock start = DockStartRoom(builder, docks, taken, docked.start);
    docked.goal = DockGoalRoom(builder, docks, taken, start.host, tree.Cells().size(), rng);
    return docked;
}

} // namespace oru::pcg::detail
