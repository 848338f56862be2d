/*
 * Describes a room as text for diagnostics and works out which of its sides have no door.
 * PrintRoomMeasurements builds its text from short pieces made by Format, adding neighbours and
 * targets only when verbose.
 */
#include "oru/pcg/Room.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace oru::pcg {

namespace {

const char* TypeName(std::int32_t type)
{
    switch (type) {
    case RoomType::Ordinary:
        return "ordinary";
    case RoomType::Corridor:
        return "corridor";
    case RoomType::Start:
        return "start";
    case RoomType::Goal:
        return "goal";
    default:
        return "unknown";
    }
}

const char* AxisName(std::uint32_t axis)
{
    static constexpr std::array<const char*, 4> names{"x", "y", "z", "none"};
    // Values past 2 all read as "none", which keeps the index inside the table.
    return names[std::min<std::uint32_t>(axis, 3)];
}

// Each piece is cut at 255 characters, so long text must be joined from several calls. snprintf
// returns the length it wanted, perhaps 300, or a negative value on error; the clamp turns these
// into 255 and 0.
std::string Format(const char* format, auto... values)
{
    std::array<char, 256> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), format, values...);
    return std::string(buffer.data(), static_cast<std::size_t>(std::clamp(length, 0, 255)));
}

std::string FormatVec3(const Vec3& v)
{
    return Format("(%.2f, %.2f, %.2f)", static_cast<double>(v[0]), static_cast<double>(v[1]),
                  static_cast<double>(v[2]));
}

} // namespace

std::string Room::PrintRoomMeasurements(bool verbose) const
{
    std::string text = Format("Room %s centre ", TypeName(type)) + FormatVec3(centre) +
                       Format(" size %.2f x %.2f x %.2f (w x d x h) doors [", static_cast<double>(width),
                              static_cast<double>(depth), static_cast<double>(height));
    for (std::size_t i = 0; i < doors.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(static_cast<std::int32_t>(doors[i]));
    }
    text += "] targets " + std::to_string(targets.size());
    if (!verbose) {
        return text;
    }
    for (std::size_t i = 0; i < linkedRooms.size(); ++i) {
        // Pairs doors with neighbours by index, as Finish fills them; a neighbour without a
        // matching door shows -1.
        const auto door = i < doors.size() ? static_cast<std::int32_t>(doors[i]) : -1;
        text += Format("\n  door %d leads to %s room at ", door, TypeName(linkedRooms[i].type)) +
                FormatVec3(linkedRooms[i].centre);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& target = targets[i];
        // PlaceTargets passes the swing's amplitude as the movement speed, hence "by" this value.
        text += Format("\n  target %zu at ", i) + FormatVec3(target.position) +
                Format(" swings along %s by %.2f", AxisName(target.axis), static_cast<double>(target.movement.speed));
    }
    return text;
}

// The result follows the fixed order of this loop, whatever order doors has; duplicate doors make
// no difference.
std::vector<DoorDirection> Room::DetermineClosedWalls(std::vector<DoorDirection> doors)
{
    std::vector<DoorDirection> closed;
    for (const DoorDirection side : {PositiveZ, PositiveX, NegativeZ, NegativeX}) {
        if (std::find(doors.begin(), doors.end(), side) == doors.end()) {
            closed.push_back(side);
        }
    }
    return closed;
}

} // namespace oru::pcg
