/*
 * Computes the box around a list of rooms, and a start position inside the first one, so callers
 * should put the start room first, as GetAllGeometry does. An empty list returns the default box.
 */
#include "oru/pcg/LevelBoundingBox.h"

#include <algorithm>

namespace oru::pcg {

LevelBoundingBox LevelBoundingBox::Enclose(const std::vector<Room>& rooms)
{
    LevelBoundingBox box;
    if (rooms.empty()) {
        return box;
    }
    // Starting from a real centre rather than the origin keeps the origin out of the box when no
    // room covers it.
    box.minimum = rooms.front().centre;
    box.maximum = rooms.front().centre;
    for (const Room& room : rooms) {
        const Vec3 half{room.width / 2.0f, room.height / 2.0f, room.depth / 2.0f};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            box.minimum[axis] = std::min(box.minimum[axis], room.centre[axis] - half[axis]);
            box.maximum[axis] = std::max(box.maximum[axis], room.centre[axis] + half[axis]);
        }
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        box.centre[axis] = (box.minimum[axis] + box.maximum[axis]) / 2.0f;
        box.size[axis] = box.maximum[axis] - box.minimum[axis];
    }
    const Room& first = rooms.front();
    box.startPosition = first.centre;
    // The start moves one unit from the centre, away from the first door: with a PositiveX door, x
    // = 4 becomes 3. Without doors it stays at the centre.
    if (!first.doors.empty()) {
        switch (first.doors.front()) {
        case PositiveZ:
            box.startPosition[2] -= 1.0f;
            break;
        case PositiveX:
            box.startPosition[0] -= 1.0f;
            break;
        case NegativeZ:
            box.startPosition[2] += 1.0f;
            break;
        case NegativeX:
            box.startPosition[0] += 1.0f;
            break;
        }
    }
    return box;
}

} // namespace oru::pcg
