/*
 * Grows a random tree of rooms over unit grid cells. Grow starts at cell (0, 0) and repeatedly
 * adds a room beside an existing one, recording the edge between them. The occupied map, keyed by
 * packed cell coordinates, keeps two rooms from sharing a cell.
 */
#include "GridTree.h"

namespace oru::pcg::detail {

Cell Neighbour(Cell cell, DoorDirection side)
{
    switch (side) {
    case PositiveZ:
        return {cell.column, cell.row + 1};
    case PositiveX:
        return {cell.column + 1, cell.row};
    case NegativeZ:
        return {cell.column, cell.row - 1};
    case NegativeX:
    default:
        return {cell.column - 1, cell.row};
    }
}

// Opposite sides differ by 4 and the modulo wraps: 6 becomes 10 % 8 = 2.
DoorDirection Opposite(DoorDirection side)
{
    return static_cast<DoorDirection>((static_cast<std::int32_t>(side) + 4) % 8);
}

// The row goes through uint32 so that a negative one cannot spill sign bits into the column half:
// (1, -1) packs to 0x00000001FFFFFFFF.
std::uint64_t GridTree::Key(Cell cell)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.column)) << 32) |
           static_cast<std::uint32_t>(cell.row);
}

void GridTree::Add(Cell cell)
{
    occupied.emplace(Key(cell), cells.size());
    cells.push_back(cell);
}

GridTree GridTree::Grow(std::int32_t roomCount, FloorLayoutStrategy strategy, RNG& rng)
{
    struct Opening {
        std::size_t room;
        DoorDirection side;
    };

    GridTree tree;
    // Counts below 1 still give one room, which also keeps count - 1 from wrapping.
    const auto count = static_cast<std::size_t>(roomCount < 1 ? 1 : roomCount);
    tree.cells.reserve(count);
    tree.edges.reserve(count - 1);
    tree.occupied.reserve(count);

    // Every free side seen so far. Entries go stale when their cell fills from elsewhere and
    // are dropped when drawn, so each growth step costs O(1) on average.
    std::vector<Opening> rim;
    auto addRoom = [&](Cell cell) {
        tree.Add(cell);
        for (const DoorDirection side : axisSides) {
            if (!tree.IsOccupied(Neighbour(cell, side))) {
                rim.push_back({tree.cells.size() - 1, side});
            }
        }
    };

    addRoom({0, 0});
    while (tree.cells.size() < count) {
        Opening chosen{0, PositiveZ};
        bool found = false;
        // A chain extends its newest room, and falls back to the rim only when that room is boxed
        // in.
        if (strategy == Chain) {
            const std::size_t newest = tree.cells.size() - 1;
            DoorDirection freeSides[4];
            int freeCount = 0;
            for (const DoorDirection side : axisSides) {
                if (!tree.IsOccupied(Neighbour(tree.cells[newest], side))) {
                    freeSides[freeCount++] = side;
                }
            }
            if (freeCount > 0) {
                chosen = {newest, freeSides[rng.Range(0, freeCount - 1)]};
                found = true;
            }
        }
        while (!found) {
            // The rim cannot run dry: a side facing an empty cell stays listed until it is used,
            // and a finite set of rooms has such sides.
            const auto index = static_cast<std::size_t>(rng.Range(0, static_cast<std::int32_t>(rim.size()) - 1));
            chosen = rim[index];
            rim[index] = rim.back();
            rim.pop_back();
            found = !tree.IsOccupied(Neighbour(tree.cells[chosen.room], chosen.side));
        }
        // The child's index is the current size, so the edge must be recorded before addRoom
        // appends the room.
        tree.edges.push_back({chosen.room, tree.cells.size(), chosen.side});
        addRoom(Neighbour(tree.cells[chosen.room], chosen.side));
    }
    return tree;
}

} // namespace oru::pcg::detail
