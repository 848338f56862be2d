#include "render/RoomPortals.h"

#include "render/ShadowMapContent.h"

#include <algorithm>

namespace oru::quor::Renderer::OpenGL {

namespace {

// How far outside its box the eye still counts as in a room: in a doorway it
// stands on the plane two rooms share.
constexpr float eyeMargin = 0.05f;

glm::vec3 Centre(const oru::pcg::Room& room)
{
    return {room.centre[0], room.centre[1], room.centre[2]};
}

glm::vec3 HalfSize(const oru::pcg::Room& room)
{
    return {room.width / 2.0f, room.height / 2.0f, room.depth / 2.0f};
}

// What a door leaves open, floor to ceiling. An ordinary room's wall keeps a
// doorWidth gap centred on the side. Corridors, start and goal rooms have no
// wall on a door side at all: the wall pieces of the ordinary room across close
// it, and those pieces are seen through the whole side.
bool DoorOpening(const oru::pcg::Room& room, oru::pcg::DoorDirection side, glm::vec3& low, glm::vec3& high)
{
    const glm::vec3 centre = Centre(room);
    const glm::vec3 half = HalfSize(room);
    const bool gap = room.type == oru::pcg::Ordinary;
    const float halfGap = oru::pcg::doorWidth / 2.0f;
    switch (side) {
    case oru::pcg::PositiveZ:
    case oru::pcg::NegativeZ: {
        const float z = centre.z + (side == oru::pcg::PositiveZ ? half.z : -half.z);
        const float halfOpen = gap ? halfGap : half.x;
        low = {centre.x - halfOpen, centre.y - half.y, z};
        high = {centre.x + halfOpen, centre.y + half.y, z};
        return true;
    }
    case oru::pcg::PositiveX:
    case oru::pcg::NegativeX: {
        const float x = centre.x + (side == oru::pcg::PositiveX ? half.x : -half.x);
        const float halfOpen = gap ? halfGap : half.z;
        low = {x, centre.y - half.y, centre.z - halfOpen};
        high = {x, centre.y + half.y, centre.z + halfOpen};
        return true;
    }
    }
    return false;
}

} // namespace

void RoomPortals::Build(const std::vector<oru::pcg::Room>& levelRooms)
{
    rooms.clear();
    portals.assign(levelRooms.size(), {});
    for (const oru::pcg::Room& room : levelRooms) {
        rooms.push_back({Centre(room) - HalfSize(room), Centre(room) + HalfSize(room)});
    }
    for (std::size_t from = 0; from < levelRooms.size(); ++from) {
        const oru::pcg::Room& room = levelRooms[from];
        for (std::size_t door = 0; door < room.doors.size() && door < room.linkedRooms.size(); ++door) {
            const oru::pcg::Vec3& across = room.linkedRooms[door].centre;
            for (std::size_t to = 0; to < levelRooms.size(); ++to) {
                if (to == from || levelRooms[to].centre != across) {
                    continue;
                }
                Portal portal{to, {}};
                if (!DoorOpening(room, room.doors[door], portal.opening.low, portal.opening.high)) {
                    // A door on no side we know: the whole room across stands for it.
                    portal.opening = rooms[to];
                }
                portals[from].push_back(portal);
            }
        }
    }
}

RoomPortals::ScreenRect RoomPortals::Projected(const Box& opening, const glm::mat4& viewProjection)
{
    // Closer to the eye's plane than this, an opening's corners project too far
    // out to bound it.
    constexpr float inFront = 1e-3f;
    // Half a pixel and more of a wide window: rounding never takes away a pixel.
    constexpr float margin = 2e-3f;
    ScreenRect rect;
    if (!ProjectBox(viewProjection, opening.low, opening.high, inFront, rect.low, rect.high)) {
        return WholeScreen();
    }
    rect.low -= margin;
    rect.high += margin;
    return rect;
}

void RoomPortals::FindRoomsInView(const glm::vec3& eye, const glm::mat4& viewProjection,
                                  std::vector<std::uint8_t>& inView)
{
    const std::size_t count = inView.size();
    if (count != rooms.size()) {
        inView.assign(count, 1);
        seenThrough.assign(count, WholeScreen());
        return;
    }
    inView.assign(count, 0);
    seenThrough.assign(count, ScreenRect{});
    pending.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Box& box = rooms[i];
        if (glm::all(glm::greaterThanEqual(eye, box.low - eyeMargin)) &&
            glm::all(glm::lessThanEqual(eye, box.high + eyeMargin))) {
            inView[i] = 1;
            seenThrough[i] = WholeScreen();
            pending.push_back(i);
        }
    }
    if (pending.empty()) {
        inView.assign(count, 1);
        seenThrough.assign(count, WholeScreen());
        return;
    }
    const ViewFrustum frustum(viewProjection);
    while (!pending.empty()) {
        const std::size_t from = pending.back();
        pending.pop_back();
        const ScreenRect through = seenThrough[from];
        for (const Portal& portal : portals[from]) {
            // Openings right at the eye lie in front of the near plane, so only
            // the four sides of the view decide.
            if (!frustum.IntersectsSideways(portal.opening.low, portal.opening.high)) {
                continue;
            }
            const ScreenRect opening = Projected(portal.opening, viewProjection);
            ScreenRect beyond{glm::max(through.low, opening.low), glm::min(through.high, opening.high)};
            if (beyond.Empty()) {
                continue;
            }
            // A room reached again is looked at once more only through screen
            // it was not yet seen through.
            ScreenRect& seen = seenThrough[portal.to];
            if (!seen.Empty() && glm::all(glm::greaterThanEqual(beyond.low, seen.low)) &&
                glm::all(glm::lessThanEqual(beyond.high, seen.high))) {
                continue;
            }
            seen = seen.Empty() ? beyond : ScreenRect{glm::min(seen.low, beyond.low), glm::max(seen.high, beyond.high)};
            inView[portal.to] = 1;
            pending.push_back(portal.to);
        }
    }
}

glm::mat4 RoomPortals::NarrowedViewProjection(std::size_t room, const glm::mat4& viewProjection) const
{
    if (room >= seenThrough.size() || seenThrough[room].Empty()) {
        return viewProjection;
    }
    const ScreenRect& rect = seenThrough[room];
    const glm::vec2 low = glm::max(rect.low, glm::vec2(-1.0f));
    const glm::vec2 high = glm::min(rect.high, glm::vec2(1.0f));
    if (low.x >= high.x || low.y >= high.y) {
        return viewProjection;
    }
    return CropToPart(low, high) * viewProjection;
}

float RoomPortals::SquaredDistance(std::size_t room, const glm::vec3& eye) const
{
    const glm::vec3 outside = glm::max(glm::max(rooms[room].low - eye, eye - rooms[room].high), glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

void RoomPortals::SortNearestFirst(const glm::vec3& eye, std::vector<std::size_t>& order) const
{
    if (order.size() != rooms.size()) {
        return;
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return SquaredDistance(a, eye) < SquaredDistance(b, eye); });
}

void RoomPortals::RoomsBeyondView(const glm::vec3& eye, const std::vector<std::uint8_t>& inView,
                                  std::vector<std::size_t>& beyond) const
{
    beyond.clear();
    if (inView.size() != rooms.size()) {
        return;
    }
    for (std::size_t from = 0; from < rooms.size(); ++from) {
        if (inView[from] == 0) {
            continue;
        }
        for (const Portal& portal : portals[from]) {
            if (inView[portal.to] == 0 && std::find(beyond.begin(), beyond.end(), portal.to) == beyond.end()) {
                beyond.push_back(portal.to);
            }
        }
    }
    std::sort(beyond.begin(), beyond.end(),
              [&](std::size_t a, std::size_t b) { return SquaredDistance(a, eye) < SquaredDistance(b, eye); });
}

} // namespace oru::quor::Renderer::OpenGL
