#pragma once

#include <cstddef>

namespace oru::quor::Renderer::OpenGL {

// Seconds spent in the passes of the last frame, taken only while fencePasses
// is set: the GL work is finished after each pass so its cost lands in it.
struct PassTimes {
    double shadow = 0.0;
    double scene = 0.0;
    double skybox = 0.0;
    double present = 0.0;
    std::size_t shadowMapsRendered = 0;
    std::size_t shadowFacesRendered = 0;
    // Rendered ahead: faces no view has needed yet, and faces out of view.
    std::size_t shadowFacesPrepared = 0;
};

// What benches and tests turn to measure the frame and compare its ways, and
// what it measured. The game leaves them as they are.
struct FrameProbes {
    bool fencePasses = false;
    PassTimes passTimes;
    // A room's shadow map is rendered again only when the room can be seen and
    // something the map shows has changed. Set, every lit room's map is rendered
    // every frame, and rooms out of view are drawn too: the same picture, slower;
    // kept to compare against.
    bool renderEveryShadowMap = false;
    // A picture smaller than the window (render scale below 1) goes to it by a
    // framebuffer blit; unset, by the screen program's quad. The two give the
    // same picture, and measured at 0.5 on a busy machine the present pass
    // cost the same (12.5 to 13 ms, most of it the swap): kept to measure.
    bool blitScaledPicture = false;
    // Ordinary rooms of the floors the renderer builds.
    int ordinaryRoomCount = 10;
};

} // namespace oru::quor::Renderer::OpenGL
