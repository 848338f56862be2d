#pragma once

#include "oru/pcg/FloorGenerator.h"
#include "oru/pcg/RNG.h"
#include "oru/pcg/Types.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace oru::pcg::detail {

// Grid cell of an ordinary room: column along x, row along z.
struct Cell {
    std::int32_t column = 0;
    std::int32_t row = 0;
};

struct TreeEdge {
    std::size_t parent = 0;
    std::size_t child = 0;
    DoorDirection side = PositiveZ; // side of the parent that faces the child
};

// A spanning tree of rooms on grid cells; room 0 sits in cell (0, 0).
class GridTree {
  public:
    static GridTree Grow(std::int32_t roomCount, FloorLayoutStrategy strategy, RNG& rng);

    const std::vector<Cell>& Cells() const { return cells; }
    const std::vector<TreeEdge>& Edges() const { return edges; }
    bool IsOccupied(Cell cell) const { return occupied.contains(Key(cell)); }

  private:
    static std::uint64_t Key(Cell cell);
    void Add(Cell cell);

    std::vector<Cell> cells;
    std::vector<TreeEdge> edges;
    std::unordered_map<std::uint64_t, std::size_t> occupied;
};

Cell Neighbour(Cell cell, DoorDirection side);
DoorDirection Opposite(DoorDirection side);

inline constexpr DoorDirection axisSides[4] = {PositiveZ, PositiveX, NegativeZ, NegativeX};

} // namespace oru::pcg::detail
