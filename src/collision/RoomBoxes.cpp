/*
 * Turns a generated room into axis-aligned boxes: placements are computed first as plain centre
 * and size pairs, then a CollisionBox is created for each in the given world and appended to the
 * caller's list. RoomWallPlacements and StartPlanePlacement touch no world, while AddRoomBoxes
 * gives their results a category and adds the volumes of start and goal rooms. Sizes are full
 * extents, and a room reaches half its width, height and depth either side of its centre.
 */
#include "collision/RoomBoxes.h"

#include "collision/CollisionCategory.h"

#include "oru/pcg/Types.h"

#include <btBulletCollisionCommon.h>

namespace oru::quor::Collision {

namespace {

using oru::pcg::DoorDirection;

struct RoomFrame {
    glm::vec3 centre;
    float w; // width, along x
    float d; // depth, along z
    float h; // height, along y
};

RoomFrame FrameOf(const oru::pcg::Room& room)
{
    return {glm::vec3(room.centre[0], room.centre[1], room.centre[2]), room.width, room.depth, room.height};
}

// The box is centred on the room's edge, so half of the 0.05 thickness, 0.025, reaches into the
// room. An unknown side adds nothing.
void AddFullWall(const RoomFrame& r, std::int32_t side, std::vector<BoxPlacement>& walls)
{
    const glm::vec3 c = r.centre;
    switch (side) {
    case DoorDirection::PositiveZ:
        walls.push_back({c + glm::vec3(0, 0, r.d / 2), {r.w, r.h, wallThickness}});
        break;
    case DoorDirection::PositiveX:
        walls.push_back({c + glm::vec3(r.w / 2, 0, 0), {wallThickness, r.h, r.d}});
        break;
    case DoorDirection::NegativeZ:
        walls.push_back({c - glm::vec3(0, 0, r.d / 2), {r.w, r.h, wallThickness}});
        break;
    case DoorDirection::NegativeX:
        walls.push_back({c - glm::vec3(r.w / 2, 0, 0), {wallThickness, r.h, r.d}});
        break;
    default:
        break;
    }
}

// Two segments leaving the door gap in the middle of the side, the minus one first.
void AddDoorSegments(const RoomFrame& r, std::int32_t side, std::vector<BoxPlacement>& walls)
{
    const bool alongX = side == DoorDirection::PositiveZ || side == DoorDirection::NegativeZ;
    const bool alongZ = side == DoorDirection::PositiveX || side == DoorDirection::NegativeX;
    if (!alongX && !alongZ) {
        return;
    }
    const float length = alongX ? r.w : r.d;
    // The gap is centred on the side: with a side 10 long and a door 2 wide, each segment is 4
    // long and its centre sits 3 from the middle, so the segments cover -5 to -1 and 1 to 5.
    const float segment = (length - oru::pcg::doorWidth) / 2;
    if (segment <= 0) {
        return; // the whole side is door
    }
    const float offset = (segment + oru::pcg::doorWidth) / 2;
    const glm::vec3 c = r.centre;
    for (const float sign : {-1.0f, 1.0f}) {
        switch (side) {
        case DoorDirection::PositiveZ:
            walls.push_back({c + glm::vec3(sign * offset, 0, r.d / 2), {segment, r.h, wallThickness}});
            break;
        case DoorDirection::PositiveX:
            walls.push_back({c + glm::vec3(r.w / 2, 0, sign * offset), {wallThickness, r.h, segment}});
            break;
        case DoorDirection::NegativeZ:
            walls.push_back({c + glm::vec3(sign * offset, 0, -r.d / 2), {segment, r.h, wallThickness}});
            break;
        // Only NegativeX gets here, as the check at the top has turned other values away.
        default:
            walls.push_back({c + glm::vec3(-r.w / 2, 0, sign * offset), {wallThickness, r.h, segment}});
            break;
        }
    }
}

// Each box is a separate heap object owned by the list, so its address holds when the list grows.
void AddBox(btCollisionWorld& world, const BoxPlacement& placement, std::uint16_t category, std::int32_t roomType,
            CollisionBoxList& boxes)
{
    auto box = std::make_unique<CollisionBox>(&world, placement.position, placement.size, category);
    box->roomType = roomType;
    boxes.push_back(std::move(box));
}

} // namespace

std::vector<BoxPlacement> RoomWallPlacements(const oru::pcg::Room& room)
{
    const RoomFrame r = FrameOf(room);
    std::vector<BoxPlacement> walls;
    walls.push_back({r.centre - glm::vec3(0, r.h / 2, 0), {r.w, wallThickness, r.d}});
    walls.push_back({r.centre + glm::vec3(0, r.h / 2, 0), {r.w, wallThickness, r.d}});
    for (const DoorDirection side : oru::pcg::Room::DetermineClosedWalls(room.doors)) {
        AddFullWall(r, side, walls);
    }
    // Rooms of other types get no segments, so their door sides carry no wall box at all.
    if (room.type == oru::pcg::RoomType::Ordinary) {
        for (const DoorDirection side : room.doors) {
            AddDoorSegments(r, side, walls);
        }
    }
    return walls;
}

BoxPlacement StartPlanePlacement(const oru::pcg::Room& room)
{
    const RoomFrame r = FrameOf(room);
    // Calling front() on an empty list is undefined, so a room without doors takes -1 and ends in
    // the default case.
    const std::int32_t firstDoor = room.doors.empty() ? -1 : room.doors.front();
    switch (firstDoor) {
    case DoorDirection::PositiveZ:
        // The plane lies halfway between the centre and the door side: 2 from the centre in a room
        // 8 deep. At twice the room's width it reaches half a width past each side wall.
        return {r.centre + glm::vec3(0, 0, 0.25f * r.d), {2 * r.w, r.h, wallThickness}};
    case DoorDirection::PositiveX:
        return {r.centre + glm::vec3(0.25f * r.d, 0, 0), {wallThickness, r.h, 2 * r.d}};
    case DoorDirection::NegativeZ:
        return {r.centre - glm::vec3(0, 0, 0.25f * r.d), {2 * r.w, r.h, wallThickness}};
    case DoorDirection::NegativeX:
        return {r.centre - glm::vec3(0.25f * r.d, 0, 0), {wallThickness, r.h, 2 * r.d}};
    default:
        // No usable door: the whole room starts the game.
        return {r.centre, {r.w, r.h, r.d}};
    }
}

void AddRoomBoxes(btCollisionWorld& world, const oru::pcg::Room& room, CollisionBoxList& boxes)
{
    for (const BoxPlacement& wall : RoomWallPlacements(room)) {
        AddBox(world, wall, Walls, room.type, boxes);
    }
    const RoomFrame r = FrameOf(room);
    if (room.type == oru::pcg::RoomType::Start) {
        // The volume and the start plane share space, so a player standing in the plane can
        // overlap both at once.
        AddBox(world, {r.centre, {r.w, r.h, r.d}}, RoomVolume, room.type, boxes);
        AddBox(world, StartPlanePlacement(room), StartPlane, room.type, boxes);
    } else if (room.type == oru::pcg::RoomType::Goal) {
        // As deep as it is wide, whatever the room's depth.
        AddBox(world, {r.centre, {r.w, r.h, r.w}}, RoomVolume, room.type, boxes);
    }
}

// Sets only targetId; roomType is left as the constructor made it, just as AddBox leaves targetId.
void AddTargetBox(btCollisionWorld& world, const glm::vec3& centre, const glm::vec3& size, std::int32_t targetId,
                  CollisionBoxList& boxes)
{
    auto box = std::make_unique<CollisionBox>(&world, centre, size, Targets);
    box->targetId = targetId;
    boxes.push_back(std::move(box));
}

} // namespace oru::quor::Collision
