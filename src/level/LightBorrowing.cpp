#include "level/LightBorrowing.h"

#include <cstddef>

namespace oru::quor::Level {

void BorrowLights(const std::vector<oru::pcg::Room>& rooms, std::vector<std::vector<PointLight>>& lights)
{
    for (std::size_t index = 0; index < rooms.size(); ++index) {
        const oru::pcg::Room& room = rooms[index];
        if (room.type == oru::pcg::RoomType::Ordinary) {
            continue;
        }
        lights[index].clear();

        // Every snapshot is taken before anything is appended, so this room's
        // own (now empty) list is what a self-link sees.
        std::vector<std::vector<PointLight>> snapshots;
        for (const oru::pcg::Room& linked : room.linkedRooms) {
            for (std::size_t other = 0; other < rooms.size(); ++other) {
                if (rooms[other].centre == linked.centre) {
                    snapshots.push_back(lights[other]);
                }
            }
        }
        for (const std::vector<PointLight>& snapshot : snapshots) {
            lights[index].insert(lights[index].end(), snapshot.begin(), snapshot.end());
        }
    }
}

} // namespace oru::quor::Level
