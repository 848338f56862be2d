#include "render/RoomPortals.h"

#include "render/ViewFrustum.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>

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

bool RoomPortals::StartAtEye(const glm::vec3& eye, std::vector<std::uint8_t>& reached, std::vector<ScreenRect>& seen,
                             std::vector<std::size_t>& stack) const
{
    bool around = false;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const Box& box = rooms[i];
        if (glm::all(glm::greaterThanEqual(eye, box.low - eyeMargin)) &&
            glm::all(glm::lessThanEqual(eye, box.high + eyeMargin))) {
            reached[i] = 1;
            seen[i] = WholeScreen();
            stack.push_back(i);
            around = true;
        }
    }
    return around;
}

void RoomPortals::FollowPortals(const glm::mat4& viewProjection, std::vector<std::uint8_t>& reached,
                                std::vector<ScreenRect>& seen, std::vector<std::size_t>& stack) const
{
    const ViewFrustum frustum(viewProjection);
    while (!stack.empty()) {
        const std::size_t from = stack.back();
        stack.pop_back();
        const ScreenRect through = seen[from];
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
            ScreenRect& seenTo = seen[portal.to];
            if (!seenTo.Empty() && glm::all(glm::greaterThanEqual(beyond.low, seenTo.low)) &&
                glm::all(glm::lessThanEqual(beyond.high, seenTo.high))) {
                continue;
            }
            seenTo = seenTo.Empty() ? beyond
                                    : ScreenRect{glm::min(seenTo.low, beyond.low), glm::max(seenTo.high, beyond.high)};
            reached[portal.to] = 1;
            stack.push_back(portal.to);
        }
    }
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
    if (!StartAtEye(eye, inView, seenThrough, pending)) {
        inView.assign(count, 1);
        seenThrough.assign(count, WholeScreen());
        return;
    }
    FollowPortals(viewProjection, inView, seenThrough, pending);
}

void RoomPortals::FindRoomsInSight(const glm::vec3& eye, std::vector<std::uint8_t>& inSight) const
{
    const std::size_t count = inSight.size();
    if (count != rooms.size()) {
        inSight.assign(count, 1);
        return;
    }
    inSight.assign(count, 0);
    // The six views of a cube around the eye, a little wider than a quarter
    // turn so their edges overlap: together they look every way.
    const float fieldOfView = glm::radians(92.0f);
    const glm::mat4 projection = glm::perspective(fieldOfView, 1.0f, 0.1f, 1000.0f);
    static const std::array<std::array<glm::vec3, 2>, 6> directions{{
        {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)},
    }};
    std::vector<ScreenRect> seen;
    std::vector<std::size_t> stack;
    for (const auto& [forward, up] : directions) {
        seen.assign(count, ScreenRect{});
        stack.clear();
        if (!StartAtEye(eye, inSight, seen, stack)) {
            inSight.assign(count, 1);
            return;
        }
        FollowPortals(projection * glm::lookAt(eye, eye + forward, up), inSight, seen, stack);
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
