#pragma once

#include "render/FrameState.h"
#include "render/ShadowMap.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Renderer::OpenGL {

class RoomPortals;

// Depth cube maps the rooms share. Rooms are closed boxes seen only through
// their doors: walking through every room of the 10-, 40- and 200-room floors,
// the eye sees into 2 or 3 rooms most of the time, up to 4, 7 and 9 in one
// frame of twenty, and at most 5, 9 and 12 (in a doorway, along a line of
// rooms and corridors). Twelve maps, 24 MB each, hold the most rooms seen at
// once and leave the usual view room for the rooms being prepared beyond it.
// When more rooms show than the pool holds, the scene pass renders the farthest
// ones' maps just before drawing them.
inline constexpr std::size_t shadowMapPoolSize = 12;
// Faces rendered ahead per frame, of rooms in view the view has not yet turned
// to, of rooms one door beyond the view and of rooms the eye would see by
// turning, so a room that comes into view, or the part of it the eye turns to,
// already holds its shadows. What the budget leaves renders, by turns, what
// moved since in faces out of view.
inline constexpr std::uint32_t preparedFacesPerFrame = 2;

// A fixed pool of depth cube maps, made with the first level and kept, handed
// to the scene's rooms by need, and the passes that render them. A room's map
// holds its walls and its targets' models as seen from its first light. A room
// that needs a map when none is free takes the one of the room seen least
// recently, never one the frame still has to draw; the map forgets what it
// held, so the room it left renders its own again when it comes back.
class ShadowMaps {
  public:
    static constexpr std::size_t noMap = std::numeric_limits<std::size_t>::max();

    // Makes the pool (the first time roomCount is not 0) and takes every map
    // back from the rooms, for a scene of roomCount rooms.
    void Reset(std::size_t roomCount);
    // The room's map; a room without one takes the least recently used map,
    // which forgets what it held.
    ShadowMap& At(std::size_t room);
    // Maps in the pool: never more than shadowMapPoolSize.
    std::size_t Count() const { return pool.size(); }
    // The pool's map the room holds, or noMap.
    std::size_t MapIndexOf(std::size_t room) const;
    // The pool's map at index (below Count()), whichever room holds it.
    ShadowMap& PoolMap(std::size_t index) { return pool.at(index).map; }
    // Every map forgets what it holds, so the next frame renders it whole.
    void ForgetContents();

    // Renders again the part of the room's map that update names (all of it by
    // default), seen from the room's first light displaced by offset, over the
    // settings' depth range; a room without a light has no shadow origin and
    // keeps its map as it is. program is the six-face depth program,
    // faceProgram the one-face program for regions of single faces (0: program
    // draws those too). Leaves a framebuffer of the map bound.
    void RenderRoom(std::size_t room, std::uint32_t program, const glm::vec3& offset,
                    const ShadowMapUpdate& update = ShadowMapUpdate::Everything(), std::uint32_t faceProgram = 0);

    // What the frame rendered: maps and faces of rooms in view, and faces
    // rendered ahead.
    struct PassCounts {
        std::size_t maps = 0;
        std::size_t faces = 0;
        std::size_t preparedFaces = 0;
    };
    // The frame's shadow pass, over the rooms in view in drawOrder. A room's map
    // is rendered again only when the room is in view (roomsInView) and
    // something the map shows has changed; with everyMap set, every lit room's
    // map is rendered whole. Then the faces no view has needed yet, of rooms in
    // view, of rooms one door beyond and of rooms in sight a turn away (as many
    // as the pool holds), are rendered ahead, preparedFacesPerFrame a frame,
    // nearest room first.
    PassCounts RenderFrame(const FrameState& frame, std::uint32_t program, std::uint32_t faceProgram,
                           const std::vector<std::uint8_t>& roomsInView, const std::vector<std::size_t>& drawOrder,
                           const RoomPortals& portals, bool everyMap);
    // The depth map the scene pass draws the room with, just before drawing it.
    // A lit room in view that the shadow pass left without a map (more rooms in
    // view than maps) gets one here and renders it, then the scene pass's
    // framebuffer and viewport are bound again.
    std::uint32_t DepthMapFor(std::size_t room, const FrameState& frame, const RoomPortals& portals, bool everyMap);
    // The frame's counts so far, the scene pass's renders included.
    const PassCounts& FrameCounts() const { return frameCounts; }

  private:
    struct Slot {
        ShadowMap map;
        std::size_t room = noMap;
        // Frame numbers: when its room was last in view or prepared, and when it
        // was last drawn with.
        std::uint64_t lastUsed = 0;
        std::uint64_t drawn = 0;
        // When what moved out of view was last rendered ahead.
        std::uint64_t refreshed = 0;
        // The face the next render ahead starts from.
        std::uint32_t nextFace = 0;
    };

    void RenderRoom(std::size_t room, std::uint32_t program, const glm::vec3& offset, float nearPlane, float farPlane,
                    const ShadowMapUpdate& update, std::uint32_t faceProgram);
    // The least recently used map no room of this frame holds (or, with
    // afterDrawing, one the scene pass has drawn with already); noMap if none.
    std::size_t FreeMap(bool afterDrawing) const;
    // Gives the room a map for drawing this frame: a free one, or one the scene
    // pass is done with, or else the least recently used, whatever holds it.
    std::size_t ClaimMap(std::size_t room);
    // The room's map, or a free one given to it; noMap when none is free.
    std::size_t TakeMap(std::size_t room);
    Slot& Give(std::size_t map, std::size_t room);
    // The room's map brought up to date for the frame's view; the faces the view
    // cannot show wait.
    void RenderInView(std::size_t room, Slot& slot, const FrameState& frame, const RoomPortals& portals, bool everyMap);
    // Renders the faces of update (at most budget of them) and records them;
    // returns how many it rendered.
    std::uint32_t RenderAhead(std::size_t room, Slot& slot, ShadowMapUpdate update, std::uint32_t budget,
                              const FrameState& frame);
    // Renders the missing faces of rooms in view, of rooms one door beyond and
    // of rooms in sight a turn away, then what moved in faces out of view,
    // within the frame's budget.
    void PrepareAhead(const FrameState& frame, const std::vector<std::uint8_t>& roomsInView,
                      const std::vector<std::size_t>& drawOrder, const RoomPortals& portals);

    std::vector<Slot> pool;
    std::vector<std::size_t> mapOfRoom; // per room of the scene, its map or noMap
    std::uint64_t frameNumber = 1;
    std::uint32_t depthProgram = 0;
    std::uint32_t faceDepthProgram = 0;
    PassCounts frameCounts;
    // Kept to spare allocations each frame.
    std::vector<std::size_t> beyondView;
    std::vector<std::uint8_t> inSight;
    std::vector<std::size_t> lookAhead;
    std::vector<std::size_t> ahead;
};

// The room's meshes, and the models of its targets that can reach area, into
// the bound depth pass (program is current).
void DrawRoomDepth(const Level::SceneRoom& room, std::uint32_t program, const ShadowPassArea& area);

} // namespace oru::quor::Renderer::OpenGL
