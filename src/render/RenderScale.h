#pragma once

#include "render/GameWindow.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oru::quor::Renderer::OpenGL {

// The fraction of the window's size the scene is drawn at. Either fixed by the
// player, or, with a target frame rate, adapted to hold it: the scene pass is
// fragment work, so its cost follows the number of pixels, the square of the
// scale. The scale moves in steps of scaleStep, and only on the median of a
// whole window of frames drawn at the current scale, so one slow frame never
// moves it and a change never flips back on the next frame.
class RenderScale {
  public:
    static constexpr float scaleStep = 0.05f;
    static constexpr float adaptiveLowest = 0.5f;
    static constexpr float adaptiveHighest = 1.0f;
    // Frames measured at one scale before it may change.
    static constexpr std::size_t framesPerDecision = 8;
    // The most one decision moves the scale down.
    static constexpr float largestStepDown = 0.1f;
    // A step up must leave the predicted frame this far under the budget, so
    // the median settles under the budget, not on it, and one step up can
    // never be followed by a step back down.
    static constexpr double headroomToGrow = 0.85;
    // A median frame this far over the budget counts as missing it.
    static constexpr double toleranceToShrink = 1.0;

    // fixedScale: the player's scale (0.25 to 1). targetFps: 0 keeps that scale;
    // otherwise the scale starts there, held within [0.5, 1], and adapts.
    // Changing either starts over; the same values again change nothing.
    void Configure(float fixedScale, std::uint32_t targetFps);
    // The seconds the last frame took. True when the scale changed.
    bool Observe(double frameSeconds);

    float Current() const { return scale; }
    bool Adaptive() const { return targetFps != 0; }

  private:
    float configuredScale = -1.0f;
    std::uint32_t targetFps = 0;
    float scale = 1.0f;
    std::vector<double> frameSeconds;
};

// The picture of window scaled by scale, each side rounded and at least one pixel.
PictureSize ScaledSize(const PictureSize& window, float scale);

} // namespace oru::quor::Renderer::OpenGL
