#pragma once

#include <cstdint>

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Renderer::OpenGL {

class ShadowPassArea;

// The room's meshes, and the models of its targets that can reach area, into
// the bound depth pass (program is current): what a room's shadow map shows.
void DrawRoomDepth(const Level::SceneRoom& room, std::uint32_t program, const ShadowPassArea& area);

} // namespace oru::quor::Renderer::OpenGL
