#pragma once

#include "render/FrameState.h"
#include "render/ShadowMapPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Renderer::OpenGL {

class RoomPortals;
class ScreenTarget;

// Faces rendered ahead per frame, of rooms in view the view has not yet turned
// to, of rooms one door beyond the view and of rooms the eye would see by
// turning, so a room that comes into view, or the part of it the eye turns to,
// already holds its shadows. What the budget leaves renders, by turns, what
// moved since in faces out of view.
inline constexpr std::uint32_t preparedFacesPerFrame = 2;

// The shadow pass: which rooms' maps of the pool to render in a frame, which of
// their faces, and when. A room's map holds its targets' models as seen from
// its first light, and its walls too where they can cast a shadow (a light
// outside the room, or the shadow-depth view: WallsCastShadows).
class ShadowMaps {
  public:
    static constexpr std::size_t noMap = ShadowMapPool::noMap;

    // The pool's own operations, for the level's life and for tests.
    void Reset(std::size_t roomCount) { pool.Reset(roomCount); }
    ShadowMap& At(std::size_t room) { return pool.At(room); }
    std::size_t Count() const { return pool.Count(); }
    std::size_t MapIndexOf(std::size_t room) const { return pool.MapIndexOf(room); }
    ShadowMap& PoolMap(std::size_t index) { return pool.Map(index); }
    void ForgetContents() { pool.ForgetContents(); }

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
    // view than maps) gets one here and renders it into the map's framebuffer;
    // then scenePass, the scene pass's target, is bound again.
    std::uint32_t DepthMapFor(std::size_t room, const FrameState& frame, const RoomPortals& portals, bool everyMap,
                              const ScreenTarget& scenePass);
    // The frame's counts so far, the scene pass's renders included.
    const PassCounts& FrameCounts() const { return frameCounts; }

  private:
    // What rendering ahead remembers of each map of the pool.
    struct AheadState {
        // When what moved out of view was last rendered ahead.
        std::uint64_t refreshed = 0;
        // The face the next render ahead starts from.
        std::uint32_t nextFace = 0;
    };

    void RenderRoom(std::size_t room, std::uint32_t program, const glm::vec3& offset, float nearPlane, float farPlane,
                    const ShadowMapUpdate& update, std::uint32_t faceProgram);
    // The room's map (index map of the pool) brought up to date for the frame's
    // view; the faces the view cannot show wait.
    void RenderInView(std::size_t room, std::size_t map, const FrameState& frame, const RoomPortals& portals,
                      bool everyMap);
    // Within the scene pass: gives the room a map and renders it for the view.
    std::size_t RenderLateMap(std::size_t room, const FrameState& frame, const RoomPortals& portals, bool everyMap);
    // Renders the faces of update (at most budget of them) and records them;
    // returns how many it rendered.
    std::uint32_t RenderAhead(std::size_t room, std::size_t map, ShadowMapUpdate update, std::uint32_t budget,
                              const FrameState& frame);
    // Renders the missing faces of rooms in view, of rooms one door beyond and
    // of rooms in sight a turn away, then what moved in faces out of view,
    // within the frame's budget.
    void PrepareAhead(const FrameState& frame, const std::vector<std::uint8_t>& roomsInView,
                      const std::vector<std::size_t>& drawOrder, const RoomPortals& portals);
    AheadState& Ahead(std::size_t map);
    // Whether the room's walls go into its map, lit from lightPos, this frame.
    bool WallsInMap(const Level::SceneRoom& room, const glm::vec3& lightPos) const;

    ShadowMapPool pool;
    std::vector<AheadState> aheadStates; // per map of the pool
    std::uint32_t depthProgram = 0;
    std::uint32_t faceDepthProgram = 0;
    // The frame shows the maps themselves (shadow mode 3): walls and all.
    bool depthView = false;
    PassCounts frameCounts;
    // Kept to spare allocations each frame.
    std::vector<std::size_t> beyondView;
    std::vector<std::uint8_t> inSight;
    std::vector<std::size_t> lookAhead;
    std::vector<std::size_t> ahead;
};

} // namespace oru::quor::Renderer::OpenGL
