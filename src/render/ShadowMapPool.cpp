/*
 * Lends a fixed set of cube maps to rooms and takes back those longest out of use. Each slot names
 * its room and mapOfRoom names each room's slot; Give changes both together. Stamps of the frame
 * number decide what may be taken, so BeginFrame has to run before a frame's maps are kept or
 * given out.
 */
#include "render/ShadowMapPool.h"

#include "tools/StartUpSteps.h"

#include <algorithm>

namespace oru::quor::Renderer::OpenGL {

void ShadowMapPool::Reset(std::size_t roomCount)
{
    // Made once: the storage is taken here, not in the frame a room first
    // needs it, and a new level reuses it.
    if (pool.empty() && roomCount > 0) {
        const StartUpStep step("shadow pool storage");
        pool.resize(shadowMapPoolSize);
        for (Slot& slot : pool) {
            slot.map = ShadowMap::CreateShadowMap();
        }
    }
    for (Slot& slot : pool) {
        slot.room = noMap;
        // Frame numbers start at 1, so a stamp of 0 leaves the map free at once.
        slot.lastUsed = 0;
        slot.drawn = 0;
        slot.map.content.Forget();
    }
    mapOfRoom.assign(roomCount, noMap);
}

std::size_t ShadowMapPool::MapIndexOf(std::size_t room) const
{
    return room < mapOfRoom.size() ? mapOfRoom[room] : noMap;
}

std::size_t ShadowMapPool::FreeMap(bool afterDrawing) const
{
    std::size_t best = noMap;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const Slot& slot = pool[i];
        // In frame 7 a map stamped 6 is free; one stamped 7 is free only with afterDrawing and a
        // drawn mark of 7.
        const bool free = slot.lastUsed < frameNumber || (afterDrawing && slot.drawn == frameNumber);
        if (free && (best == noMap || slot.lastUsed < pool[best].lastUsed)) {
            best = i;
        }
    }
    return best;
}

std::size_t ShadowMapPool::ClaimMap(std::size_t room)
{
    std::size_t map = FreeMap(true);
    if (map == noMap) {
        map = 0;
        for (std::size_t i = 1; i < pool.size(); ++i) {
            map = pool[i].lastUsed < pool[map].lastUsed ? i : map;
        }
    }
    Give(map, room);
    return map;
}

std::size_t ShadowMapPool::TakeMap(std::size_t room)
{
    // A map already held comes back without a new stamp; Keep is what holds it for the frame.
    std::size_t map = MapIndexOf(room);
    if (map == noMap) {
        map = FreeMap(false);
        if (map != noMap) {
            Give(map, room);
        }
    }
    return map;
}

// The room must not hold another map, or that slot would go on naming it.
void ShadowMapPool::Give(std::size_t map, std::size_t room)
{
    Slot& slot = pool[map];
    if (slot.room < mapOfRoom.size()) {
        mapOfRoom[slot.room] = noMap;
    }
    // What the map holds is the last room's: the new one renders it whole.
    slot.map.content.Forget();
    slot.room = room;
    slot.lastUsed = frameNumber;
    // Clears the last room's mark, which would otherwise offer the map again before the new room
    // is drawn.
    slot.drawn = 0;
    if (mapOfRoom.size() <= room) {
        mapOfRoom.resize(room + 1, noMap);
    }
    mapOfRoom[room] = map;
}

ShadowMap& ShadowMapPool::At(std::size_t room)
{
    if (pool.empty()) {
        Reset(std::max(mapOfRoom.size(), room + 1));
    }
    std::size_t map = MapIndexOf(room);
    if (map == noMap) {
        map = ClaimMap(room);
    }
    pool[map].lastUsed = frameNumber;
    return pool[map].map;
}

void ShadowMapPool::ForgetContents()
{
    for (Slot& slot : pool) {
        slot.map.content.Forget();
    }
}

} // namespace oru::quor::Renderer::OpenGL
