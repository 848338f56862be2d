#pragma once

#include <array>
#include <cstdint>

namespace oru::pcg {

using Vec3 = std::array<float, 3>;

// Side of a room a door sits on. The game acts on the four axis sides only.
enum DoorDirection : std::int32_t {
    PositiveZ = 0,
    PositiveX = 2,
    NegativeZ = 4,
    NegativeX = 6,
};

enum RoomType : std::int32_t {
    Ordinary = 0,
    Corridor = 1,
    Start = 2,
    Goal = 3,
};

// Width of the gap a door leaves in an ordinary room's wall, and the width of a corridor.
inline constexpr float doorWidth = 3.0f;

} // namespace oru::pcg
