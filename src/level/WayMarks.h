#pragma once

#include "oru/pcg/Room.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace oru::quor::Level {

// The marks that show a player the way: a band of light on the floor where the
// start plane crosses the start room, and a sign over each door of the goal
// room. Neither has a collision box; the start plane's box stays what starts the game.

// A flat strip on a floor, size along x and z.
struct FloorBand {
    glm::vec3 centre{0.0f};
    glm::vec2 size{0.0f};
};

// A sign in the plane of a door, near its top, facing out of the room.
struct DoorSign {
    glm::vec3 centre{0.0f};
    glm::vec3 facing{0.0f, 0.0f, 1.0f}; // unit, horizontal
};

// Across the start room, as wide as the band of light reads from the start.
inline constexpr float startBandWidth = 0.3f;
// Above the floor, so the band never fights the floor for its pixels.
inline constexpr float startBandLift = 0.01f;
// The goal sign's plate; it fits in a door gap (3 wide).
inline constexpr float goalSignWidth = 2.4f;
inline constexpr float goalSignHeight = 0.75f;
// Between the sign's top and the ceiling.
inline constexpr float goalSignHeadroom = 0.1f;

// The band under the start room's start plane, spanning the room: none without
// a start room, or when its start plane is the whole room (no door).
std::optional<FloorBand> StartBandPlacement(const std::vector<oru::pcg::Room>& rooms);

// One sign per door of every goal room, centred on that side, its top just
// under the ceiling.
std::vector<DoorSign> GoalSignPlacements(const std::vector<oru::pcg::Room>& rooms);

} // namespace oru::quor::Level
