#pragma once

#include "render/ShadowMap.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace oru::quor::Renderer::OpenGL {

// Depth cube maps the rooms share. Rooms are closed boxes seen only through
// their doors, so the eye sees into few rooms at once; twelve maps hold the
// most rooms seen at once on every floor size measured (the README gives the
// figures) and leave the usual view room for the rooms being prepared beyond
// it. When more rooms show than the pool holds, the scene pass renders the
// farthest ones' maps just before drawing them.
inline constexpr std::size_t shadowMapPoolSize = 12;

// A fixed pool of depth cube maps, made with the first level and kept, handed
// to the scene's rooms by need. A room that needs a map when none is free
// takes the one of the room seen least recently, never one the frame still has
// to draw; the map forgets what it held, so the room it left renders its own
// again when it comes back. Which maps to render, and when, is the shadow
// pass's business (ShadowMaps).
class ShadowMapPool {
  public:
    static constexpr std::size_t noMap = std::numeric_limits<std::size_t>::max();

    // Makes the pool (the first time roomCount is not 0) and takes every map
    // back from the rooms, for a scene of roomCount rooms.
    void Reset(std::size_t roomCount);
    // Maps in the pool: never more than shadowMapPoolSize.
    std::size_t Count() const { return pool.size(); }
    // The pool's map the room holds, or noMap.
    std::size_t MapIndexOf(std::size_t room) const;
    // The pool's map at index (below Count()), whichever room holds it.
    ShadowMap& Map(std::size_t index) { return pool.at(index).map; }
    const ShadowMap& Map(std::size_t index) const { return pool.at(index).map; }
    // The room's map, kept for this frame; a room without one takes the least
    // recently used map, which forgets what it held.
    ShadowMap& At(std::size_t room);
    // Every map forgets what it holds, so the next frame renders it whole.
    void ForgetContents();

    // A new frame: maps kept for the last one may be taken again.
    void BeginFrame() { ++frameNumber; }
    std::uint64_t FrameNumber() const { return frameNumber; }
    // Keeps the map for this frame: no room takes it from its holder.
    void Keep(std::size_t map) { pool[map].lastUsed = frameNumber; }
    // The scene pass has drawn with the map: another room may take it now.
    void MarkDrawn(std::size_t map) { pool[map].drawn = frameNumber; }
    // Gives the room a map for drawing this frame: a free one, or one the scene
    // pass is done with, or else the least recently used, whatever holds it.
    std::size_t ClaimMap(std::size_t room);
    // The room's map, or a free one given to it; noMap when none is free.
    std::size_t TakeMap(std::size_t room);

  private:
    struct Slot {
        ShadowMap map;
        std::size_t room = noMap;
        // Frame numbers: when its room was last in view or prepared, and when it
        // was last drawn with.
        std::uint64_t lastUsed = 0;
        std::uint64_t drawn = 0;
    };

    // The least recently used map no room of this frame holds (or, with
    // afterDrawing, one the scene pass has drawn with already); noMap if none.
    std::size_t FreeMap(bool afterDrawing) const;
    void Give(std::size_t map, std::size_t room);

    std::vector<Slot> pool;
    std::vector<std::size_t> mapOfRoom; // per room of the scene, its map or noMap
    std::uint64_t frameNumber = 1;
};

} // namespace oru::quor::Renderer::OpenGL
