#pragma once

#include "game/ImpactMarks.h"
#include "render/FrameState.h"
#include "resources/Shader.h"
#include "resources/VertexBuffer.h"

#include <vector>

namespace oru::quor::Renderer::OpenGL {

// Draws the marks shots left on walls into the bound scene pass: every mark a
// small dark splat on the wall's surface, all of them in one draw from one
// buffer refilled each frame. The program is built at the first call; if it
// does not build, that is reported once and shots leave no marks.
// Move-only: the program and the buffer are freed with it.
class ImpactMarkDrawing {
  public:
    // Radius of a mark, in units: a hand's width, so a miss at the far end of
    // a shot's range still shows a few pixels beyond the crosshair's dot.
    static constexpr float markRadius = 0.15f;

    // After the rooms and targets, before the sky: blended over what they drew,
    // tested against their depth but not writing it.
    void Draw(const FrameState& frame, const Game::ImpactMarks& marks);

  private:
    bool Load();

    bool tried = false;
    Resources::Shader program;
    Resources::VertexBuffer quads;
    // Kept between frames so drawing allocates nothing once warmed up.
    std::vector<float> vertices;
};

} // namespace oru::quor::Renderer::OpenGL
