#pragma once

#include "level/Scene.h"
#include "support/DoorDirection.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace oru::quor::Testing {

inline constexpr float standingEyeHeight = 1.7f;

// The eye of a player standing in the middle of the room.
inline glm::vec3 EyeAtCentre(const oru::pcg::Room& room)
{
    return {room.centre[0], room.centre[1] - room.height / 2.0f + standingEyeHeight, room.centre[2]};
}

// The eye of a player standing in the middle of the side a door leads out of.
inline glm::vec3 EyeInDoor(const oru::pcg::Room& room, oru::pcg::DoorDirection side)
{
    const glm::vec3 out = DoorOutwards(side);
    const float half = (out.x != 0.0f ? room.width : room.depth) / 2.0f;
    return EyeAtCentre(room) + out * half;
}

// The way a player walks the whole floor of the scene: from the start room,
// depth first through the doors, centre to door to centre, and back the same
// way out of each dead end, so the eye stays inside the rooms the whole time.
inline std::vector<glm::vec3> RouteThroughEveryRoom()
{
    const auto& rooms = Level::Scene::Instance().rooms;
    std::vector<glm::vec3> points;
    std::vector<bool> visited(rooms.size(), false);
    const auto walk = [&](auto&& self, std::size_t at) -> void {
        visited[at] = true;
        const oru::pcg::Room& room = rooms[at].room;
        points.push_back(EyeAtCentre(room));
        for (std::size_t door = 0; door < room.doors.size() && door < room.linkedRooms.size(); ++door) {
            for (std::size_t next = 0; next < rooms.size(); ++next) {
                if (visited[next] || rooms[next].room.centre != room.linkedRooms[door].centre) {
                    continue;
                }
                points.push_back(EyeInDoor(room, room.doors[door]));
                self(self, next);
                points.push_back(EyeInDoor(room, room.doors[door]));
                points.push_back(EyeAtCentre(room));
            }
        }
    };
    if (!rooms.empty()) {
        walk(walk, 0);
    }
    return points;
}

} // namespace oru::quor::Testing
