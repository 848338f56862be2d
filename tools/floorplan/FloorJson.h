#pragma once

#include "oru/pcg/FloorGenerator.h"
#include "oru/pcg/Room.h"

#include <string>
#include <vector>

namespace oru::tools::floorplan {

// The floor as JSON: seed and request, the player's start, and every room in the generator's
// order with type, centre, size, doors, linked rooms (as indices into "rooms" and as centres)
// and targets; with withFaces also each room's faces. Numbers round-trip to the same floats.
std::string FloorToJson(const std::vector<oru::pcg::Room>& rooms, const oru::pcg::FloorGeneratorParameter& parameter,
                        bool withFaces);

} // namespace oru::tools::floorplan
