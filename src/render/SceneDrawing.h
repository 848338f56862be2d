#pragma once

#include "render/Cubemap.h"
#include "render/DepthCompareSampler.h"
#include "render/FrameState.h"
#include "render/Programs.h"
#include "render/RoomPortals.h"
#include "resources/VertexBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Renderer::OpenGL {

class DebugDrawing;
class ScreenTarget;
class ShadowMaps;
class ViewFrustum;

// Draws the level into the bound scene pass: the rooms in view, nearest first,
// with their targets, the hit and light markers, and the sky. Keeps what only
// drawing needs: the rooms' portals, which rooms the frame sees, the lighting
// programs of the frame's switches and the sky's cube map and cube.
class SceneDrawing {
  public:
    explicit SceneDrawing(const ProgramTable& table) : programs(table) {}

    // The level's doors, for FindRoomsInView (scene order).
    void BuildPortals(const std::vector<oru::pcg::Room>& rooms) { portals.Build(rooms); }
    // Marks the rooms whose drawing can reach the frame's picture, and orders
    // the rooms nearest first. With everyRoom, every room counts as seen.
    void FindRoomsInView(const FrameState& frame, bool everyRoom);
    const std::vector<std::uint8_t>& RoomsInView() const { return roomsInView; }
    const std::vector<std::size_t>& DrawOrder() const { return roomDrawOrder; }
    const RoomPortals& Portals() const { return portals; }

    // The lighting program (Basic or MaterialMaps) for the frame's shadow mode
    // and normal mapping and a room's number of lights; with literal set, the
    // table's own program.
    const Resources::Shader& LightingProgram(ShaderProgram key, const FrameState& frame, std::size_t lightCount,
                                             bool literal);

    // Builds the lighting programs of the frame's switches for every number of
    // lights a room of the level has.
    void PrepareLighting(const FrameState& frame, bool literal);

    // Draws once, into one pixel of scenePass, every lighting program the
    // level's rooms and targets need for the frame's switches, with each
    // room's meshes and each kind of target, culled as the scene pass culls:
    // the software rasterizer makes its machine code now, not in the frame a
    // room first comes into view. depthMap: any shadow map of the pool.
    void WarmUp(const FrameState& frame, const ScreenTarget& scenePass, std::uint32_t depthMap);

    void SetFrameUniforms(const FrameState& frame) const;
    // Each room in view with its meshes and targets, lit by its lights and
    // shadowed by its map (a room the shadow pass left without one gets it
    // here, and scenePass, the scene pass's target, is bound again after it);
    // with the debug switch, every room's collision boxes and the bounds of the
    // target models too.
    void DrawRooms(const FrameState& frame, ShadowMaps& shadowMaps, const ScreenTarget& scenePass, DebugDrawing& debug,
                   bool literal);
    void DrawHitMarkers(const FrameState& frame, const std::vector<glm::vec3>& markers,
                        std::uint32_t markerModel) const;
    // A marker for each light of each room, with the ShowLights switch.
    void DrawLightMarkers(const FrameState& frame, std::int32_t markerModel) const;

    // Loads the six sky faces and makes the cube; false when a face fails.
    bool CreateSkybox();
    void DrawSkybox(const FrameState& frame) const;

    Cubemap skybox;
    Resources::VertexBuffer skyboxCube;

  private:
    // Within DrawRooms, after the room's meshes: its targets, lit by the room's
    // lights at lightPositions; view is the part of the frame's view the room
    // can show in.
    void DrawRoomTargets(const Level::SceneRoom& room, std::uint32_t depthMap, const FrameState& frame,
                         const ViewFrustum& view, const std::vector<glm::vec3>& lightPositions, DebugDrawing& debug,
                         bool literal);

    const ProgramTable& programs;
    LightingPrograms lighting;
    // Reads the room's shadow map for the soft shadows.
    DepthCompareSampler depthCompare;
    RoomPortals portals;
    std::vector<std::uint8_t> roomsInView;  // per scene room, this frame
    std::vector<std::size_t> roomDrawOrder; // scene indices, nearest room first
};

} // namespace oru::quor::Renderer::OpenGL
