#pragma once

#include "level/WayMarks.h"
#include "render/FrameState.h"
#include "resources/Shader.h"
#include "resources/VertexBuffer.h"

#include "oru/pcg/Room.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace oru::quor::Renderer::OpenGL {

// Draws the marks that show the way (see Level::WayMarks): the start band as a
// strip of light on the floor, the goal signs as their plate and lit face. Both
// are flat colours, unlit: they read in any light and cast no shadow. Move-only:
// the band's quad is freed with it; the sign's models stay in the registry.
class WayMarkDrawing {
  public:
    // The level's marks; loads the sign's models on first use. Needs a current context.
    void Build(const std::vector<oru::pcg::Room>& rooms);
    // Within the scene pass, after the rooms, with the flat colour program.
    void Draw(const FrameState& frame, const Resources::Shader& simple) const;

    const std::optional<Level::FloorBand>& StartBand() const { return band; }
    const std::vector<Level::DoorSign>& GoalSigns() const { return signs; }

  private:
    void DrawBand(const Resources::Shader& simple) const;
    void DrawSigns(const Resources::Shader& simple) const;

    std::optional<Level::FloorBand> band;
    std::vector<Level::DoorSign> signs;
    Resources::VertexBuffer unitQuad;
    bool signModelsLoaded = false;
    std::optional<std::uint32_t> plateModel;
    std::optional<std::uint32_t> faceModel;
};

} // namespace oru::quor::Renderer::OpenGL
