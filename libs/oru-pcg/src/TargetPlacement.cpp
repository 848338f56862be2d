#include "FloorLayout.h"

#include <algorithm>
#include <cmath>

namespace oru::pcg::detail {

namespace {

// Half sizes of what the game draws for a target: even places get a 1-unit container centred on
// the target, odd places a suit about 1.5 wide and 5 tall whose middle is the target (its feet
// are on the floor of a 5-unit room). The suit's half width includes room for its arms.
struct ModelBox {
    float halfWidth;
    float halfHeight;
};
constexpr ModelBox containerBox{0.5f, 0.5f};
constexpr ModelBox suitBox{1.0f, 2.5f};

constexpr float wallClearance = 1.0f;
// Half the width of the walkway kept free in line with each door.
constexpr float laneHalfWidth = doorWidth / 2.0f + 0.5f;
// A container swinging up and down keeps this far from floor and ceiling.
constexpr float headroom = 0.5f;
// Swept boxes of two targets in one room stay this far apart.
constexpr float spacing = 0.5f;
// Positions and amplitudes are on this grid so they stay exact in float.
constexpr float step = 0.25f;
constexpr float smallestAmplitude = 0.5f;
constexpr std::int32_t amplitudeSteps = 10; // up to 3.0
constexpr int attemptsPerTarget = 24;

struct Interval {
    float low;
    float high;
};

struct Sweep {
    float x0, x1, z0, z1;
};

// Centres along one axis at which a box reaching `reach` either way keeps clear of the walls and,
// when the room has doors across this axis, of the lane through the middle.
int CentreIntervals(float middle, float size, float reach, bool lane, Interval (&out)[2])
{
    const float low = middle - size / 2.0f + wallClearance + reach;
    const float high = middle + size / 2.0f - wallClearance - reach;
    int count = 0;
    if (!lane) {
        if (low <= high) {
            out[count++] = {low, high};
        }
        return count;
    }
    const float laneLow = middle - laneHalfWidth - reach;
    const float laneHigh = middle + laneHalfWidth + reach;
    if (low <= laneLow) {
        out[count++] = {low, std::min(laneLow, high)};
    }
    if (laneHigh <= high) {
        out[count++] = {std::max(laneHigh, low), high};
    }
    return count;
}

bool PickCentre(RNG& rng, float middle, float size, float reach, bool lane, float& centre)
{
    Interval intervals[2];
    const int count = CentreIntervals(middle, size, reach, lane, intervals);
    if (count == 0) {
        return false;
    }
    const Interval& interval = intervals[rng.Range(0, count - 1)];
    const auto steps = static_cast<std::int32_t>(std::floor((interval.high - interval.low) / step));
    centre = interval.low + step * static_cast<float>(rng.Range(0, steps));
    return true;
}

bool Apart(const Sweep& a, const Sweep& b)
{
    return a.x1 + spacing <= b.x0 || b.x1 + spacing <= a.x0 || a.z1 + spacing <= b.z0 || b.z1 + spacing <= a.z0;
}

bool HasDoorOnAxis(const Room& room, DoorDirection first, DoorDirection second)
{
    return std::any_of(room.doors.begin(), room.doors.end(),
                       [first, second](DoorDirection door) { return door == first || door == second; });
}

} // namespace

void PlaceTargets(Room& room, std::uint32_t roomIndex, RNG& rng)
{
    // Doors on the z sides open a lane along z, which the x position must avoid, and vice versa.
    const bool laneAcrossX = HasDoorOnAxis(room, PositiveZ, NegativeZ);
    const bool laneAcrossZ = HasDoorOnAxis(room, PositiveX, NegativeX);
    const float verticalRoom = room.height / 2.0f - headroom - containerBox.halfHeight;
    const std::int32_t verticalSteps =
        verticalRoom < smallestAmplitude
            ? -1
            : std::min(amplitudeSteps,
                       static_cast<std::int32_t>(std::floor((verticalRoom - smallestAmplitude) / step)));

    std::vector<Sweep> sweeps;
    const std::int32_t wanted = rng.Range(1, 3);
    for (std::int32_t slot = 0; slot < wanted; ++slot) {
        const std::uint32_t indexInRoom = static_cast<std::uint32_t>(room.targets.size());
        const bool suit = indexInRoom % 2 == 1;
        const ModelBox model = suit ? suitBox : containerBox;
        for (int attempt = 0; attempt < attemptsPerTarget; ++attempt) {
            std::uint8_t axis = 0;
            if (suit) {
                axis = rng.Chance(1, 2) ? 0 : 2; // a suit stands on the floor
            } else {
                axis = static_cast<std::uint8_t>(rng.Range(0, 2));
                if (axis == 1 && verticalSteps < 0) {
                    axis = 0;
                }
            }
            // Later attempts settle for smaller swings, which fit almost anywhere.
            const std::int32_t maxSteps = axis == 1 ? verticalSteps : amplitudeSteps;
            const std::int32_t stepsAllowed = attempt < attemptsPerTarget / 2 ? maxSteps : 0;
            const float amplitude = smallestAmplitude + step * static_cast<float>(rng.Range(0, stepsAllowed));
            const float reachX = model.halfWidth + (axis == 0 ? amplitude : 0.0f);
            const float reachZ = model.halfWidth + (axis == 2 ? amplitude : 0.0f);
            float x = 0.0f;
            float z = 0.0f;
            if (!PickCentre(rng, room.centre[0], room.width, reachX, laneAcrossX, x) ||
                !PickCentre(rng, room.centre[2], room.depth, reachZ, laneAcrossZ, z)) {
                continue;
            }
            const Sweep sweep{x - reachX, x + reachX, z - reachZ, z + reachZ};
            if (!std::all_of(sweeps.begin(), sweeps.end(),
                             [&sweep](const Sweep& other) { return Apart(sweep, other); })) {
                continue;
            }
            Target target(TargetMovement(axis, amplitude));
            target.position = {x, room.centre[1], z};
            target.roomIndex = roomIndex;
            target.indexInRoom = indexInRoom;
            target.axis = axis;
            room.targets.push_back(target);
            sweeps.push_back(sweep);
            break;
        }
    }
}

} // namespace oru::pcg::detail
