#pragma once

#include "oru/pcg/FloorGenerator.h"
#include "oru/pcg/RNG.h"
#include "oru/pcg/Room.h"

#include <vector>

namespace oru::pcg::detail {

// A finished floor, rooms fully linked and furnished with targets.
struct FloorPlan {
    Room start;
    std::vector<Room> ordinary;
    std::vector<Room> corridors;
    Room goal;
};

// Lays out ordinary rooms on a grid joined by corridors along a spanning tree, then docks the
// start and goal rooms onto free sides of ordinary rooms. The strategy decides how the tree grows.
FloorPlan LayOutGridFloor(const FloorGeneratorParameter& parameter, RNG& rng);

// Fills an ordinary room with one to three swinging targets clear of walls, floor, ceiling
// and the lanes between its doors. roomIndex is the room's place in GetAllGeometry().
void PlaceTargets(Room& room, std::uint32_t roomIndex, RNG& rng);

} // namespace oru::pcg::detail
