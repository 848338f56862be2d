#include "FloorLayout.h"
#include "GridTree.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>
#include <utility>

namespace oru::pcg::detail {

namespace {

// Room sizes are whole units and centres sit on half units, so every edge and corridor end
// is exact in float and abutting rooms share their planes bit for bit.
constexpr std::int32_t minimumCorridorLength = 5;
constexpr std::int32_t maximumCorridorLength = 12;
// Square, so that a start plane a quarter of the room's depth from its centre lies inside it
// whichever way the door faces; 12 leaves the player 2 units behind the plane.
constexpr float startRoomSide = 12.0f;
constexpr float smallestGoalSide = 10.0f;
constexpr std::int32_t goalSideSteps = 2; // 10, 12 or 14: always narrower than any ordinary side
// Rooms that are not joined by a door keep this far apart, so no two walls share a plane.
constexpr float separation = 1.0f;
constexpr float lowestRoomHeight = 5.0f;

struct SizeRange {
    float low;
    float high;
};

SizeRange WholeUnits(float low, float high, float floorValue)
{
    if (low > high) {
        std::swap(low, high);
    }
    const float wholeLow = std::max(std::ceil(low), floorValue);
    return {wholeLow, std::max(std::floor(high), wholeLow)};
}

float Draw(RNG& rng, SizeRange range)
{
    return range.low + static_cast<float>(rng.Range(0, static_cast<std::int32_t>(range.high - range.low)));
}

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

// Lines of grid bands (columns or rows): each band as wide as its widest room, bands apart by
// a corridor length. Band 0 is centred on 0 so the first room sits at the origin.
std::vector<float> LayBands(std::int32_t first, const std::vector<float>& sizes, RNG& rng)
{
    std::vector<float> centres(sizes.size());
    float position = 0.0f;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        centres[i] = position + sizes[i] / 2.0f;
        position += sizes[i] + static_cast<float>(rng.Range(minimumCorridorLength, maximumCorridorLength));
    }
    const float origin = centres[static_cast<std::size_t>(-first)];
    for (float& centre : centres) {
        centre -= origin;
    }
    return centres;
}

struct Link {
    DoorDirection side;
    std::size_t other;
};

struct Builder {
    std::vector<Room> rooms; // ordinary rooms first, in tree order, then corridors
    std::vector<std::vector<Link>> links;

    std::size_t Add(Room room)
    {
        rooms.push_back(std::move(room));
        links.emplace_back();
        return rooms.size() - 1;
    }
    void Join(std::size_t a, DoorDirection sideOfA, std::size_t b)
    {
        links[a].push_back({sideOfA, b});
        links[b].push_back({Opposite(sideOfA), a});
    }
    bool HasDoor(std::size_t room, DoorDirection side) const
    {
        return std::any_of(links[room].begin(), links[room].end(), [side](const Link& l) { return l.side == side; });
    }
};

Room CorridorBetween(const Room& lower, const Room& upper, DoorDirection side, float height)
{
    Room corridor;
    corridor.type = RoomType::Corridor;
    corridor.height = height;
    if (side == PositiveX) {
        const float near = lower.centre[0] + lower.width / 2.0f;
        const float far = upper.centre[0] - upper.width / 2.0f;
        corridor.centre = {(near + far) / 2.0f, 0.0f, lower.centre[2]};
        corridor.width = far - near;
        corridor.depth = doorWidth;
    } else {
        const float near = lower.centre[2] + lower.depth / 2.0f;
        const float far = upper.centre[2] - upper.depth / 2.0f;
        corridor.centre = {lower.centre[0], 0.0f, (near + far) / 2.0f};
        corridor.width = doorWidth;
        corridor.depth = far - near;
    }
    return corridor;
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

std::vector<int> TreeDistances(const Builder& builder, std::size_t ordinaryCount, std::size_t from)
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

} // namespace

FloorPlan LayOutGridFloor(const FloorGeneratorParameter& parameter, RNG& rng)
{
    const GridTree tree = GridTree::Grow(parameter.roomCount, parameter.strategy, rng);
    const std::vector<Cell>& cells = tree.Cells();
    const std::size_t ordinaryCount = cells.size();

    const SizeRange widths = WholeUnits(parameter.minWidth, parameter.maxWidth, minimumRoomSide);
    const SizeRange depths = WholeUnits(parameter.minDepth, parameter.maxDepth, minimumRoomSide);
    const float height = Draw(rng, WholeUnits(parameter.minHeight, parameter.maxHeight, lowestRoomHeight));

    Builder builder;
    builder.rooms.reserve(2 * ordinaryCount);
    builder.links.reserve(2 * ordinaryCount);
    for (std::size_t i = 0; i < ordinaryCount; ++i) {
        Room room;
        room.type = RoomType::Ordinary;
        room.width = Draw(rng, widths);
        room.depth = Draw(rng, depths);
        room.height = height;
        builder.Add(std::move(room));
    }

    // One spare band on every side gives the start and goal rooms somewhere to dock.
    std::int32_t columnMin = 0, columnMax = 0, rowMin = 0, rowMax = 0;
    for (const Cell& cell : cells) {
        columnMin = std::min(columnMin, cell.column);
        columnMax = std::max(columnMax, cell.column);
        rowMin = std::min(rowMin, cell.row);
        rowMax = std::max(rowMax, cell.row);
    }
    --columnMin, ++columnMax, --rowMin, ++rowMax;
    std::vector<float> columnSizes(static_cast<std::size_t>(columnMax - columnMin + 1), minimumRoomSide);
    std::vector<float> rowSizes(static_cast<std::size_t>(rowMax - rowMin + 1), minimumRoomSide);
    for (std::size_t i = 0; i < ordinaryCount; ++i) {
        float& columnSize = columnSizes[static_cast<std::size_t>(cells[i].column - columnMin)];
        float& rowSize = rowSizes[static_cast<std::size_t>(cells[i].row - rowMin)];
        columnSize = std::max(columnSize, builder.rooms[i].width);
        rowSize = std::max(rowSize, builder.rooms[i].depth);
    }
    const std::vector<float> columnCentres = LayBands(columnMin, columnSizes, rng);
    const std::vector<float> rowCentres = LayBands(rowMin, rowSizes, rng);
    for (std::size_t i = 0; i < ordinaryCount; ++i) {
        builder.rooms[i].centre = {columnCentres[static_cast<std::size_t>(cells[i].column - columnMin)], 0.0f,
                                   rowCentres[static_cast<std::size_t>(cells[i].row - rowMin)]};
    }

    for (const TreeEdge& edge : tree.Edges()) {
        std::size_t lower = edge.parent;
        std::size_t upper = edge.child;
        DoorDirection side = edge.side;
        if (side == NegativeX || side == NegativeZ) {
            std::swap(lower, upper);
            side = Opposite(side);
        }
        const std::size_t corridor =
            builder.Add(CorridorBetween(builder.rooms[lower], builder.rooms[upper], side, height));
        builder.Join(lower, side, corridor);
        builder.Join(corridor, side, upper);
    }

    std::vector<Rect> taken;
    taken.reserve(builder.rooms.size() + 3);
    for (const Room& room : builder.rooms) {
        taken.push_back(Footprint(room));
    }

    std::vector<Dock> docks;
    for (std::size_t i = 0; i < ordinaryCount; ++i) {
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

    // The start room wants its trigger plane clear of other rooms too; the outermost room of the
    // grid always has a free side without it, so fall back to that check alone.
    std::size_t startDock = docks.size();
    for (const bool withPlane : {true, false}) {
        for (std::size_t d = 0; d < docks.size() && startDock == docks.size(); ++d) {
            const Room candidate =
                DockedRoom(builder.rooms[docks[d].host], docks[d].side, startRoomSide, RoomType::Start);
            if (IsClear(Footprint(candidate), taken, docks[d].host) &&
                (!withPlane || IsClear(StartPlaneFootprint(candidate), taken, taken.size()))) {
                startDock = d;
            }
        }
        if (startDock != docks.size()) {
            break;
        }
    }
    const Dock start = docks[startDock];
    const std::size_t startIndex =
        builder.Add(DockedRoom(builder.rooms[start.host], start.side, startRoomSide, RoomType::Start));
    builder.Join(start.host, start.side, startIndex);
    taken.push_back(Footprint(builder.rooms[startIndex]));
    taken.push_back(StartPlaneFootprint(builder.rooms[startIndex]));
    docks.erase(docks.begin() + static_cast<std::ptrdiff_t>(startDock));

    // The goal goes as far from the start as the tree allows; ties keep the shuffled order.
    const std::vector<int> distance = TreeDistances(builder, ordinaryCount, start.host);
    std::stable_sort(docks.begin(), docks.end(),
                     [&distance](const Dock& a, const Dock& b) { return distance[a.host] > distance[b.host]; });
    const float goalSide = smallestGoalSide + 2.0f * static_cast<float>(rng.Range(0, goalSideSteps));
    std::size_t goalDock = 0;
    while (goalDock + 1 < docks.size() &&
           !IsClear(Footprint(DockedRoom(builder.rooms[docks[goalDock].host], docks[goalDock].side, goalSide, 0)),
                    taken, docks[goalDock].host)) {
        ++goalDock;
    }
    const Dock goal = docks[goalDock];
    const std::size_t goalIndex =
        builder.Add(DockedRoom(builder.rooms[goal.host], goal.side, goalSide, RoomType::Goal));
    builder.Join(goal.host, goal.side, goalIndex);

    // Final order: start, ordinary rooms, corridors, goal.
    const std::size_t total = builder.rooms.size();
    std::vector<std::size_t> order;
    order.reserve(total);
    order.push_back(startIndex);
    for (std::size_t i = 0; i < total; ++i) {
        if (i != startIndex && i != goalIndex) {
            order.push_back(i);
        }
    }
    order.push_back(goalIndex);
    std::vector<std::size_t> finalIndex(total);
    for (std::size_t i = 0; i < total; ++i) {
        finalIndex[order[i]] = i;
    }

    for (std::size_t i = 0; i < total; ++i) {
        std::vector<Link>& links = builder.links[i];
        std::sort(links.begin(), links.end(), [](const Link& a, const Link& b) { return a.side < b.side; });
        Room& room = builder.rooms[i];
        room.doors.clear();
        for (const Link& link : links) {
            room.doors.push_back(link.side);
        }
    }
    for (std::size_t i = 0; i < ordinaryCount; ++i) {
        PlaceTargets(builder.rooms[i], static_cast<std::uint32_t>(finalIndex[i]), rng);
    }
    // Copies are taken before any room has links of its own, so they carry none.
    std::vector<std::vector<Room>> linked(total);
    for (std::size_t i = 0; i < total; ++i) {
        for (const Link& link : builder.links[i]) {
            linked[i].push_back(builder.rooms[link.other]);
        }
    }
    for (std::size_t i = 0; i < total; ++i) {
        builder.rooms[i].linkedRooms = std::move(linked[i]);
    }

    FloorPlan plan;
    plan.start = std::move(builder.rooms[startIndex]);
    plan.goal = std::move(builder.rooms[goalIndex]);
    plan.ordinary.reserve(ordinaryCount);
    plan.corridors.reserve(total - ordinaryCount - 2);
    for (std::size_t i = 0; i < total; ++i) {
        if (i == startIndex || i == goalIndex) {
            continue;
        }
        (i < ordinaryCount ? plan.ordinary : plan.corridors).push_back(std::move(builder.rooms[i]));
    }
    return plan;
}

} // namespace oru::pcg::detail
