#pragma once

#include "oru/pcg/Types.h"

namespace oru::pcg {

// Bounds of a generated floor: extremes, centre and size.
struct LevelBoundingBox {
    Vec3 minimum{0.0f, 0.0f, 0.0f};
    Vec3 maximum{0.0f, 0.0f, 0.0f};
    Vec3 centre{0.0f, 0.0f, 0.0f};
    Vec3 size{0.0f, 0.0f, 0.0f};
    Vec3 startPosition{0.0f, 0.0f, 0.0f};

    LevelBoundingBox() = default;
};

} // namespace oru::pcg
