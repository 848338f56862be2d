/*
 * Turns a tree of grid cells into a finished floor: the tree is grown, ordinary rooms are sized
 * and placed, each tree edge gets a corridor, the start and goal rooms are docked, and Finish
 * assembles the plan. The steps share one FloorBuilder, whose room indices stay fixed until Finish
 * moves the rooms out. Every draw comes from the RNG passed in, so adding, dropping or reordering
 * a draw changes the floor that a seed gives.
 */
#include "FloorLayout.h"
#include "FloorBuilder.h"
#include "GridTree.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace oru::pcg::detail {

namespace {

// Room sizes are whole units and centres sit on half units, so every edge and corridor end
// is exact in float and abutting rooms share their planes bit for bit.
constexpr std::int32_t minimumCorridorLength = 5;
constexpr std::int32_t maximumCorridorLength = 12;
constexpr float lowestRoomHeight = 5.0f;

struct SizeRange {
    float low;
    float high;
};

// Shrinks a range to the whole numbers inside it: 7.3 to 9.8 gives 8 to 9. A range holding none
// collapses to the next whole number up, so 7.2 to 7.8 gives 8 to 8. Swapped bounds are accepted,
// and floorValue wins over both.
SizeRange WholeUnits(float low, float high, float floorValue)
{
    if (low > high) {
        std::swap(low, high);
    }
    const float wholeLow = std::max(std::ceil(low), floorValue);
    return {wholeLow, std::max(std::floor(high), wholeLow)};
}

// Expects whole bounds, as WholeUnits returns; both ends can be drawn, so 8 to 11 yields 8, 9, 10
// or 11.
float Draw(RNG& rng, SizeRange range)
{
    return range.low + static_cast<float>(rng.Range(0, static_cast<std::int32_t>(range.high - range.low)));
}

// Lines of grid bands (columns or rows): each band as wide as its widest room, bands apart by
// a corridor length. Band 0 is centred on 0 so the first room sits at the origin.
std::vector<float> LayBands(std::int32_t first, const std::vector<float>& sizes, RNG& rng)
{
    // Bands are first laid from 0 upwards, then shifted. Sizes 5, 8, 6 with gaps 5 and 7 give
    // centres 2.5, 14, 28; if first is -1, band 0 is the middle one and they become -11.5, 0, 14.
    std::vector<float> centres(sizes.size());
    float position = 0.0f;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        centres[i] = position + sizes[i] / 2.0f;
        position += sizes[i] + static_cast<float>(rng.Range(minimumCorridorLength, maximumCorridorLength));
    }
    // first must not be positive and band 0 must exist, or this index falls outside the vector.
    const float origin = centres[static_cast<std::size_t>(-first)];
    for (float& centre : centres) {
        centre -= origin;
    }
    return centres;
}

// Spans the gap between two facing walls. It only handles PositiveX and PositiveZ, with lower on
// the smaller coordinate. Rooms in one row share their z centre and rooms in one column their x
// centre, so a straight corridor meets both walls in the middle. A room narrower than its band
// lengthens it: a gap of 5 beside a 6-wide room in an 8-wide band gives 6.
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

void AddOrdinaryRooms(FloorBuilder& builder, const GridTree& tree, const FloorGeneratorParameter& parameter,
                      float height, RNG& rng)
{
    const std::vector<Cell>& cells = tree.Cells();
    const SizeRange widths = WholeUnits(parameter.minWidth, parameter.maxWidth, minimumRoomSide);
    const SizeRange depths = WholeUnits(parameter.minDepth, parameter.maxDepth, minimumRoomSide);
    // Rooms go into the builder in cell order, so a tree index is also a builder index;
    // AddCorridors and Finish depend on that.
    for (std::size_t i = 0; i < cells.size(); ++i) {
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
    // Bands start at the smallest room side, which is also the size the empty spare bands keep.
    std::vector<float> columnSizes(static_cast<std::size_t>(columnMax - columnMin + 1), minimumRoomSide);
    std::vector<float> rowSizes(static_cast<std::size_t>(rowMax - rowMin + 1), minimumRoomSide);
    auto column = [&](std::size_t room) { return static_cast<std::size_t>(cells[room].column - columnMin); };
    auto row = [&](std::size_t room) { return static_cast<std::size_t>(cells[room].row - rowMin); };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        columnSizes[column(i)] = std::max(columnSizes[column(i)], builder.rooms[i].width);
        rowSizes[row(i)] = std::max(rowSizes[row(i)], builder.rooms[i].depth);
    }
    // Bands can be laid only now that the widest room of each is known.
    const std::vector<float> columnCentres = LayBands(columnMin, columnSizes, rng);
    const std::vector<float> rowCentres = LayBands(rowMin, rowSizes, rng);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        builder.rooms[i].centre = {columnCentres[column(i)], 0.0f, rowCentres[row(i)]};
    }
}

void AddCorridors(FloorBuilder& builder, const GridTree& tree, float height)
{
    for (const TreeEdge& edge : tree.Edges()) {
        std::size_t lower = edge.parent;
        std::size_t upper = edge.child;
        DoorDirection side = edge.side;
        // Edges that grew towards negative x or z are turned round, so CorridorBetween sees only
        // the two positive sides.
        if (side == NegativeX || side == NegativeZ) {
            std::swap(lower, upper);
            side = Opposite(side);
        }
        const std::size_t corridor =
            builder.Add(CorridorBetween(builder.rooms[lower], builder.rooms[upper], side, height));
        // Both joins use the same side: the corridor leaves lower through side and reaches upper
        // through upper's opposite side.
        builder.Join(lower, side, corridor);
        builder.Join(corridor, side, upper);
    }
}

// Puts the rooms in the order the game reads them (start, ordinary rooms, corridors, goal), sets
// doors in side order, furnishes the ordinary rooms and gives every room copies of its neighbours.
FloorPlan Finish(FloorBuilder& builder, std::size_t ordinaryCount, std::size_t startIndex, std::size_t goalIndex,
                 RNG& rng)
{
    // With ordinary rooms 0 and 1, corridor 2, start 3 and goal 4, order becomes 3, 0, 1, 2, 4,
    // and finalIndex maps room 0 to place 1.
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
        // doors and linkedRooms are both filled from these sorted links, so entry i of one belongs
        // to entry i of the other.
        std::sort(links.begin(), links.end(), [](const Link& a, const Link& b) { return a.side < b.side; });
        Room& room = builder.rooms[i];
        room.doors.clear();
        for (const Link& link : links) {
            room.doors.push_back(link.side);
        }
    }
    // PlaceTargets reads the doors to keep lanes free, so it runs after they are set, and before
    // the copies below so that they carry the targets too.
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

    // The builder's rooms are moved from here on and must not be read again.
    FloorPlan plan;
    plan.start = std::move(builder.rooms[startIndex]);
    plan.goal = std::move(builder.rooms[goalIndex]);
    plan.ordinary.reserve(ordinaryCount);
    // Start and goal must both be in the builder, or this unsigned subtraction wraps.
    plan.corridors.reserve(total - ordinaryCount - 2);
    for (std::size_t i = 0; i < total; ++i) {
        if (i != startIndex && i != goalIndex) {
            (i < ordinaryCount ? plan.ordinary : plan.corridors).push_back(std::move(builder.rooms[i]));
        }
    }
    return plan;
}

} // namespace

FloorPlan LayOutGridFloor(const FloorGeneratorParameter& parameter, RNG& rng)
{
    const GridTree tree = GridTree::Grow(parameter.roomCount, parameter.strategy, rng);
    const std::size_t ordinaryCount = tree.Cells().size();
    // Drawn once, so that rooms and corridors share one height.
    const float height = Draw(rng, WholeUnits(parameter.minHeight, parameter.maxHeight, lowestRoomHeight));

    FloorBuilder builder;
    // n ordinary rooms need n - 1 corridors and two docked rooms: 4 rooms make 4 + 3 + 2 = 9.
    builder.rooms.reserve(2 * ordinaryCount + 1);
    builder.links.reserve(2 * ordinaryCount + 1);
    AddOrdinaryRooms(builder, tree, parameter, height, rng);
    AddCorridors(builder, tree, height);

    // Docking looks for sides without a door, so the corridors must be joined first.
    const DockedRooms docked = DockStartAndGoal(builder, tree, rng);
    return Finish(builder, ordinaryCount, docked.start, docked.goal, rng);
}

} // namespace oru::pcg::detail
