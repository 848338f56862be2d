#pragma once

#include "render/FrameState.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace oru::quor::Renderer::OpenGL {

// Whether a frame may show the scene picture the last drawn frame left in the
// off-screen target instead of drawing it again. While the game is paused
// nothing in the level moves, so the picture only goes out of date when what
// it was drawn with changes: the eye, the projection (field of view, window
// size), the brightness, a drawing switch or the picture's size. Knows no GL.
class StillScene {
  public:
    // True when the game is paused and the last drawn picture shows what this
    // frame would draw; otherwise this frame is taken as the one that draws, and
    // false is returned.
    bool Keeps(const FrameState& frame, bool paused, int pictureWidth, int pictureHeight);
    // The picture no longer shows the level (a new level, a lost target): the
    // next frame draws.
    void Forget() { shown.reset(); }

  private:
    // What a picture was drawn with.
    struct Drawn {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec3 eye{0.0f};
        float exposure = 1.0f;
        std::uint32_t shadowMode = 0;
        bool showLights = false;
        bool animateLights = false;
        bool debugDraw = false;
        bool normalMapping = false;
        int width = 0;
        int height = 0;

        bool operator==(const Drawn&) const = default;
    };

    std::optional<Drawn> shown;
};

} // namespace oru::quor::Renderer::OpenGL
