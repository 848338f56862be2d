#include "render/StillScene.h"

namespace oru::quor::Renderer::OpenGL {

bool StillScene::Keeps(const FrameState& frame, bool paused, int pictureWidth, int pictureHeight)
{
    // The light's offset and the targets follow the game's time, which stands
    // still while paused: they are left out, as the pause already says they
    // have not moved.
    const Drawn now{frame.view,          frame.projection, frame.eye,           frame.exposure,
                    frame.shadowMode,    frame.showLights, frame.animateLights, frame.debugDraw,
                    frame.normalMapping, pictureWidth,     pictureHeight};
    if (paused && shown && *shown == now) {
        return true;
    }
    shown = now;
    return false;
}

} // namespace oru::quor::Renderer::OpenGL
