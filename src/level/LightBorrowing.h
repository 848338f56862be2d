#pragma once

#include "oru/pcg/Room.h"
#include "level/PointLight.h"

#include <utility>
#include <vector>

namespace oru::quor::Level {

// Rooms that are not ordinary rooms (corridors, start, goal) are lit by the
// lights of the rooms they link to instead of their own. rooms[i] owns lights[i];
// both lists are in level order.
//
// Rooms are visited in order and each change is visible to the rooms after it,
// so a linked room of non-zero type passes on what it borrowed itself. Linked
// rooms are found by exact centre equality (the generator hands out identical
// copies). A room's own list is emptied before its links are read, so a room
// that lists itself contributes nothing.
void BorrowLights(const std::vector<oru::pcg::Room>& rooms, std::vector<std::vector<PointLight>>& lights);

// The same over any record with `room` and `lights` members (the scene's rooms).
template <typename RoomRecord> void BorrowLights(std::vector<RoomRecord>& records)
{
    std::vector<oru::pcg::Room> rooms;
    std::vector<std::vector<PointLight>> lights;
    rooms.reserve(records.size());
    lights.reserve(records.size());
    for (RoomRecord& record : records) {
        rooms.push_back(record.room);
        lights.push_back(std::move(record.lights));
    }
    BorrowLights(rooms, lights);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].lights = std::move(lights[i]);
    }
}

} // namespace oru::quor::Level
