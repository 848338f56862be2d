#pragma once

#include "oru/pcg/Room.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace oru::quor::Testing {

// One thing the scripted player does next.
struct BotStep {
    enum class Kind {
        Walk,  // to point, at eye height
        Shoot, // target of room until it is hit: from where the player stands when it
               // is in reach and nothing is in the way, else from point, then back
    };
    Kind kind = Kind::Walk;
    glm::vec3 point{0.0f};
    glm::vec3 back{0.0f};
    std::size_t room = 0;
    std::size_t target = 0;
};

// Index of the room across each door of room, in door order, found by exact centre
// as the generator promises; rooms.size() for a door that leads nowhere known.
std::vector<std::size_t> LinkedRoomIndices(const std::vector<oru::pcg::Room>& rooms, std::size_t room);

// A whole game over a floor: from the start room through its door (and the start
// plane), to every room with targets, each target shot from the room's centre,
// nearest first, or from the walkway in line with a door, then into the goal room.
// Every walk runs along a straight line between a room's centre and one of its
// doors, where the generator keeps targets out.
std::vector<BotStep> PlanRoute(const std::vector<oru::pcg::Room>& rooms);

// Where in room a target at position is shot from: the nearest point of a walkway
// that runs through the centre in line with a door.
glm::vec3 ShootingSpot(const oru::pcg::Room& room, const glm::vec3& targetPosition);

// True when position lies inside one of the rooms' boxes (tolerance in world units).
bool InsideFloorPlan(const std::vector<oru::pcg::Room>& rooms, const glm::vec3& position, float tolerance);

} // namespace oru::quor::Testing
