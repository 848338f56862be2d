#pragma once

#include "oru/pcg/Room.h"
#include "oru/pcg/Types.h"

#include <vector>

namespace oru::pcg {

// Bounds of a generated floor: extremes, centre and size, and where the player starts
// (one unit from the first room's centre, away from its first door).
struct LevelBoundingBox {
    Vec3 minimum{0.0f, 0.0f, 0.0f};
    Vec3 maximum{0.0f, 0.0f, 0.0f};
    Vec3 centre{0.0f, 0.0f, 0.0f};
    Vec3 size{0.0f, 0.0f, 0.0f};
    Vec3 startPosition{0.0f, 0.0f, 0.0f};

    LevelBoundingBox() = default;

    // The box around every room of the list; all zero for an empty list.
    static LevelBoundingBox Enclose(const std::vector<Room>& rooms);
};

} // namespace oru::pcg
