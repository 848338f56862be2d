/*
 * Turns a generated floor into the list of walks and shots that plays it from the start room to
 * the goal. PlanRoute first resolves each door to a room index, then gathers the rooms with
 * targets depth first, and joins one stop to the next by a shortest path through the doors. Door
 * steps come from WalkThroughDoor and shooting points from ShootingSpot. Rooms are known by their
 * index in the given vector throughout, and an index equal to its size means that no room was
 * found.
 */
#include "support/BotRoute.h"

#include "support/DoorDirection.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <numeric>

namespace oru::quor::Testing {

namespace {

using oru::pcg::DoorDirection;
using oru::pcg::Room;
using oru::pcg::RoomType;

// How far before and after a door the player lines up with it.
constexpr float doorApproach = 2.0f;
// Targets keep this far from the walls; so does the shooting spot.
constexpr float wallClearance = 1.0f;

// The player's eye is at height 0 wherever it walks.
glm::vec3 Centre(const Room& room)
{
    return {room.centre[0], 0.0f, room.centre[2]};
}

// Half the room's extent along the door's axis.
float HalfExtentAlong(const Room& room, const glm::vec3& normal)
{
    // Works because a door's normal has exactly one component that is not zero: x selects the
    // width, z the depth.
    return (normal.x != 0.0f ? room.width : room.depth) / 2.0f;
}

// Breadth-first search, so the path crosses the fewest doors. It includes both ends: from equal to
// to gives that one room, and an unreachable to gives an empty path.
std::vector<std::size_t> ShortestPath(const std::vector<std::vector<std::size_t>>& links, std::size_t from,
                                      std::size_t to)
{
    // links.size() marks a room not reached yet. The start is its own predecessor, which keeps the
    // search from entering it again.
    std::vector<std::size_t> previous(links.size(), links.size());
    std::deque<std::size_t> open{from};
    previous[from] = from;
    while (!open.empty()) {
        const std::size_t room = open.front();
        open.pop_front();
        for (const std::size_t next : links[room]) {
            // A door that leads to no known room carries an index past the end and must be skipped
            // before previous is read.
            if (next < links.size() && previous[next] == links.size()) {
                previous[next] = room;
                open.push_back(next);
            }
        }
    }
    std::vector<std::size_t> path;
    if (previous[to] == links.size()) {
        return path;
    }
    // Predecessors lead from the end back to the start, so the path is collected backwards and
    // reversed below.
    for (std::size_t room = to; room != from; room = previous[room]) {
        path.push_back(room);
    }
    path.push_back(from);
    std::reverse(path.begin(), path.end());
    return path;
}

void Walk(std::vector<BotStep>& steps, const glm::vec3& point)
{
    steps.push_back({BotStep::Kind::Walk, point, point, 0, 0});
}

// From the centre of room a through its door into room b.
void WalkThroughDoor(const std::vector<Room>& rooms, std::size_t a, std::size_t door, std::size_t b,
                     std::vector<BotStep>& steps)
{
    const Room& from = rooms[a];
    const glm::vec3 normal = DoorOutwards(from.doors[door]);
    const float half = HalfExtentAlong(from, normal);
    const glm::vec3 doorCentre = Centre(from) + normal * half;
    Walk(steps, Centre(from));
    // Halving the extent keeps the point between centre and door in small rooms. With a half
    // extent of 5 it lies 2 before the door; with 3 it lies 1.5 before it.
    Walk(steps, doorCentre - normal * std::min(doorApproach, half / 2.0f));
    // The door's axis is the same for both rooms, so the normal of room a also selects the extent
    // of room b.
    Walk(steps, doorCentre + normal * std::min(doorApproach, HalfExtentAlong(rooms[b], normal) / 2.0f));
}

} // namespace

std::vector<std::size_t> LinkedRoomIndices(const std::vector<Room>& rooms, std::size_t room)
{
    std::vector<std::size_t> indices;
    for (const Room& linked : rooms[room].linkedRooms) {
        // Without a match find_if returns end(), and the subtraction below then yields
        // rooms.size().
        const auto found =
            std::find_if(rooms.begin(), rooms.end(), [&](const Room& other) { return other.centre == linked.centre; });
        indices.push_back(static_cast<std::size_t>(found - rooms.begin()));
    }
    return indices;
}

glm::vec3 ShootingSpot(const Room& room, const glm::vec3& targetPosition)
{
    const glm::vec3 centre = Centre(room);
    const bool laneAlongZ = std::any_of(room.doors.begin(), room.doors.end(), [](DoorDirection d) {
        return d == DoorDirection::PositiveZ || d == DoorDirection::NegativeZ;
    });
    const bool laneAlongX = std::any_of(room.doors.begin(), room.doors.end(), [](DoorDirection d) {
        return d == DoorDirection::PositiveX || d == DoorDirection::NegativeX;
    });
    const float halfWidth = room.width / 2.0f - wallClearance;
    const float halfDepth = room.depth / 2.0f - wallClearance;
    // std::clamp needs its lower bound not to exceed the upper one, so width and depth must each
    // be at least twice wallClearance. Both points are computed whichever doors the room has.
    const glm::vec3 onZLane(centre.x, 0.0f, std::clamp(targetPosition.z, centre.z - halfDepth, centre.z + halfDepth));
    const glm::vec3 onXLane(std::clamp(targetPosition.x, centre.x - halfWidth, centre.x + halfWidth), 0.0f, centre.z);
    if (laneAlongZ && laneAlongX) {
        // Takes the lane the target is nearer to sideways. In a 10 by 10 room centred on the
        // origin, a target at x 3, z 4.5 is 3 from the z lane and 4.5 from the x lane, so the spot
        // is (0, 0, 4), with z clamped from 4.5. A tie goes to the z lane.
        return std::abs(targetPosition.x - centre.x) <= std::abs(targetPosition.z - centre.z) ? onZLane : onXLane;
    }
    if (laneAlongZ) {
        return onZLane;
    }
    return laneAlongX ? onXLane : centre;
}

std::vector<BotStep> PlanRoute(const std::vector<Room>& rooms)
{
    std::vector<std::vector<std::size_t>> links;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        links.push_back(LinkedRoomIndices(rooms, i));
    }
    const auto typeIndex = [&](std::int32_t type) {
        return static_cast<std::size_t>(
            std::find_if(rooms.begin(), rooms.end(), [type](const Room& r) { return r.type == type; }) - rooms.begin());
    };
    const std::size_t start = typeIndex(RoomType::Start);
    const std::size_t goal = typeIndex(RoomType::Goal);
    // Without a start or a goal there is nothing to plan, and the caller gets an empty route.
    if (start == rooms.size() || goal == rooms.size()) {
        return {};
    }

    // Rooms with targets in depth-first order from the start, then the goal.
    std::vector<std::size_t> stops;
    std::vector<bool> seen(rooms.size(), false);
    const std::function<void(std::size_t)> visit = [&](std::size_t room) {
        // Marked before the doors are followed, so rooms linked in a loop or back to their parent
        // end the recursion.
        seen[room] = true;
        if (!rooms[room].targets.empty()) {
            stops.push_back(room);
        }
        for (const std::size_t next : links[room]) {
            if (next < rooms.size() && !seen[next]) {
                visit(next);
            }
        }
    };
    visit(start);
    stops.push_back(goal);

    std::vector<BotStep> steps;
    std::size_t current = start;
    for (const std::size_t stop : stops) {
        // When the start room has targets itself, the path is that single room and the loop below
        // adds no door steps.
        const std::vector<std::size_t> path = ShortestPath(links, current, stop);
        if (path.empty()) {
            return {};
        }
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const auto& across = links[path[i]];
            // links keeps one entry for each door in door order, so the position of the next room
            // in it is the door's number. Neighbours on the path come from these lists, so the
            // search finds one.
            const std::size_t door =
                static_cast<std::size_t>(std::find(across.begin(), across.end(), path[i + 1]) - across.begin());
            WalkThroughDoor(rooms, path[i], door, path[i + 1], steps);
        }
        const Room& room = rooms[stop];
        const glm::vec3 centre = Centre(room);
        Walk(steps, centre);
        if (stop == goal) {
            break;
        }
        // Nearest first: a target hit stays where it is and could hide one behind it.
        std::vector<std::size_t> order(room.targets.size());
        // Sorts indices instead of the targets, because a Shoot step names its target by its place
        // in room.targets.
        std::iota(order.begin(), order.end(), std::size_t{0});
        const auto positionOf = [&](std::size_t t) {
            const auto& p = room.targets[t].position;
            return glm::vec3(p[0], p[1], p[2]);
        };
        // Distances are taken from the centre because each Shoot step has it as the point to walk
        // back to.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return glm::distance(centre, positionOf(a)) < glm::distance(centre, positionOf(b));
        });
        for (const std::size_t t : order) {
            steps.push_back({BotStep::Kind::Shoot, ShootingSpot(room, positionOf(t)), centre, stop, t});
        }
        current = stop;
    }
    return steps;
}

bool InsideFloorPlan(const std::vector<Room>& rooms, const glm::vec3& position, float tolerance)
{
    return std::any_of(rooms.begin(), rooms.end(), [&](const Room& room) {
        // Measures from the room's true centre, height included, unlike Centre. The faces count as
        // inside: with width 10 and tolerance 0.001, an x offset of 5.0005 passes and 5.002 does
        // not.
        const glm::vec3 offset = glm::abs(position - glm::vec3(room.centre[0], room.centre[1], room.centre[2]));
        return offset.x <= room.width / 2.0f + tolerance && offset.y <= room.height / 2.0f + tolerance &&
               offset.z <= room.depth / 2.0f + tolerance;
    });
}

} // namespace oru::quor::Testing
