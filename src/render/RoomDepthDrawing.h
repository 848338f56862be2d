#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace oru::pcg {
struct Room;
}

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Renderer::OpenGL {

class ShadowPassArea;

// A room is a box: walls, floor and ceiling, with gaps for its doors. From a
// light inside the box no part of the box stands between the light and any
// point of the room, so the walls cast no shadow the room could show: the map
// needs only what stands in the room, its targets, over the cleared depth.
// Rendering the walls cost a fragment for every texel of every face. A light
// outside the box (one a corridor borrows from the room next door) shines in
// through the gaps, and then the walls do cast the shadows. The shadow-depth
// view shows the map itself, walls and all.
bool WallsCastShadows(const oru::pcg::Room& box, const glm::vec3& lightPos, bool depthView);

// The room's meshes (when walls is set), and the models of its targets that can
// reach area, into the bound depth pass (program is current): what a room's
// shadow map shows.
void DrawRoomDepth(const Level::SceneRoom& room, std::uint32_t program, const ShadowPassArea& area, bool walls);

} // namespace oru::quor::Renderer::OpenGL
