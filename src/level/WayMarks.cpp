/*
 * Turns the generated room list into positions for the floor band and the goal door signs. Both
 * placement functions scan the rooms by type and work from room centres and sizes. The band also
 * depends on the collision start plane, so it follows that plane when it moves, while the signs
 * depend on each room's door values.
 */
#include "level/WayMarks.h"

#include "collision/RoomBoxes.h"

#include "oru/pcg/Types.h"

namespace oru::quor::Level {

namespace {

glm::vec3 Centre(const oru::pcg::Room& room)
{
    return {room.centre[0], room.centre[1], room.centre[2]};
}

// Any value outside the four directions gives nullopt, which lets the sign loop skip that door.
std::optional<glm::vec3> Outward(std::int32_t door)
{
    switch (door) {
    case oru::pcg::DoorDirection::PositiveZ:
        return glm::vec3(0.0f, 0.0f, 1.0f);
    case oru::pcg::DoorDirection::PositiveX:
        return glm::vec3(1.0f, 0.0f, 0.0f);
    case oru::pcg::DoorDirection::NegativeZ:
        return glm::vec3(0.0f, 0.0f, -1.0f);
    case oru::pcg::DoorDirection::NegativeX:
        return glm::vec3(-1.0f, 0.0f, 0.0f);
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<FloorBand> StartBandPlacement(const std::vector<oru::pcg::Room>& rooms)
{
    // The first start room decides the result, even when that result is nullopt; later start rooms
    // are not looked at.
    for (const oru::pcg::Room& room : rooms) {
        if (room.type != oru::pcg::RoomType::Start) {
            continue;
        }
        const Collision::BoxPlacement plane = Collision::StartPlanePlacement(room);
        // A thin plane across the room; without a door it is the room's whole volume.
        const bool acrossX = plane.size.z <= Collision::wallThickness;
        // Exactly one thin side gives a line to cross. A plane thin along z spans x, so the band
        // becomes room.width by 0.3.
        const bool acrossZ = plane.size.x <= Collision::wallThickness;
        if (acrossX == acrossZ) {
            return std::nullopt; // the whole room starts the game: no line to cross
        }
        // The plane reaches beyond the room's walls; the band covers the floor only.
        FloorBand band;
        // room.centre is the middle of the volume: with centre y 2 and height 4 the floor is at 0
        // and the band at 0.01.
        band.centre =
            glm::vec3(plane.position.x, room.centre[1] - room.height / 2.0f + startBandLift, plane.position.z);
        band.size = acrossX ? glm::vec2(room.width, startBandWidth) : glm::vec2(startBandWidth, room.depth);
        return band;
    }
    return std::nullopt;
}

std::vector<DoorSign> GoalSignPlacements(const std::vector<oru::pcg::Room>& rooms)
{
    std::vector<DoorSign> signs;
    for (const oru::pcg::Room& room : rooms) {
        if (room.type != oru::pcg::RoomType::Goal) {
            continue;
        }
        for (const std::int32_t door : room.doors) {
            const std::optional<glm::vec3> out = Outward(door);
            if (!out) {
                continue;
            }
            // A door facing along x lies half the width from the centre, one facing along z half
            // the depth: 5 or 3 in a room 10 wide and 6 deep.
            const float reach = out->x != 0.0f ? room.width / 2.0f : room.depth / 2.0f;
            DoorSign sign;
            sign.facing = *out;
            sign.centre = Centre(room) + *out * reach;
            // Measured down from the ceiling to the sign's middle: with the ceiling at 4, 4 - 0.1
            // - 0.375 gives 3.525.
            sign.centre.y = room.centre[1] + room.height / 2.0f - goalSignHeadroom - goalSignHeight / 2.0f;
            signs.push_back(sign);
        }
    }
    return signs;
}

} // namespace oru::quor::Level
