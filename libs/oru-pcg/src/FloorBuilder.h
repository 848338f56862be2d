#pragma once

#include "oru/pcg/Room.h"

#include "GridTree.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace oru::pcg::detail {

struct Link {
    DoorDirection side;
    std::size_t other;
};

// The rooms of a floor while it is being built, with who lies across each door.
struct FloorBuilder {
    std::vector<Room> rooms; // ordinary rooms first, in tree order, then corridors and docked rooms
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

// Where the start and goal rooms went in the builder's list.
struct DockedRooms {
    std::size_t start;
    std::size_t goal;
};

// Docks the start and goal rooms flush against free sides of ordinary rooms (sides without a door
// whose grid neighbour is empty), each with one door towards its host: the start room where it
// and the game's start plane keep clear of other rooms, the goal room as far from it as possible.
DockedRooms DockStartAndGoal(FloorBuilder& builder, const GridTree& tree, RNG& rng);

} // namespace oru::pcg::detail
