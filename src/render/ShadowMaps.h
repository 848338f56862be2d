#pragma once

#include "render/FrameState.h"
#include "render/ShadowMap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Renderer::OpenGL {

class RoomPortals;

// The rooms' depth cube maps, one per room of the scene under the room's index,
// and the passes that render them. A room's map holds its walls and its
// targets' models as seen from its first light.
class ShadowMaps {
  public:
    // Frees the old maps, then gives each of roomCount rooms a fresh one.
    void Reset(std::size_t roomCount);
    // The map of the scene's room at index room; made on first use for a room
    // the maps were not reset for.
    ShadowMap& At(std::size_t room);
    std::size_t Count() const { return maps.size(); }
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

    // What the frame's pass rendered.
    struct PassCounts {
        std::size_t maps = 0;
        std::size_t faces = 0;
    };
    // The frame's shadow pass. A room's map is rendered again only when the room
    // is in view (roomsInView) and something the map shows has changed; with
    // everyMap set, every lit room's map is rendered whole.
    PassCounts RenderFrame(const FrameState& frame, std::uint32_t program, std::uint32_t faceProgram,
                           const std::vector<std::uint8_t>& roomsInView, const RoomPortals& portals, bool everyMap);

  private:
    void RenderRoom(std::size_t room, std::uint32_t program, const glm::vec3& offset, float nearPlane, float farPlane,
                    const ShadowMapUpdate& update, std::uint32_t faceProgram);

    std::vector<ShadowMap> maps;
};

// The room's meshes, and the models of its targets that can reach area, into
// the bound depth pass (program is current).
void DrawRoomDepth(const Level::SceneRoom& room, std::uint32_t program, const ShadowPassArea& area);

} // namespace oru::quor::Renderer::OpenGL
