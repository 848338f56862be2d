#pragma once

#include "oru/pcg/Face.h"
#include "oru/pcg/Target.h"
#include "oru/pcg/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oru::pcg {

// An axis-aligned box room. The floor lies at centre.y - height/2.
struct Room {
    Vec3 centre{0.0f, 0.0f, 0.0f};
    float width = 0.0f;  // along x
    float depth = 0.0f;  // along z
    float height = 0.0f; // along y
    std::int32_t type = RoomType::Ordinary;
    std::vector<DoorDirection> doors;
    // Copies of the rooms across each door, in door order; found again by exact centre equality.
    std::vector<Room> linkedRooms;
    std::vector<Target> targets;

    // One readable text for the log: type, centre, size, doors, targets.
    std::string PrintRoomMeasurements(bool verbose) const;

    // Floor, ceiling and walls in world coordinates. Door sides of ordinary rooms get
    // two wall segments around a doorWidth gap; door sides of other rooms get nothing.
    std::vector<Face> GenerateGeometry3D() const;

    // The sides among 0, 2, 4, 6 that carry no door, in that order.
    static std::vector<DoorDirection> DetermineClosedWalls(std::vector<DoorDirection> doors);
};

} // namespace oru::pcg
