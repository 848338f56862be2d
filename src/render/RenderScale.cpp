#include "render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace oru::quor::Renderer::OpenGL {

namespace {

// Scales live on a grid of scaleStep, so the picture's size comes back exactly
// to a size it had before.
float OnGrid(float scale)
{
    return std::round(scale / RenderScale::scaleStep) * RenderScale::scaleStep;
}

double Median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

void RenderScale::Configure(float fixedScale, std::uint32_t fps)
{
    if (fixedScale == configuredScale && fps == targetFps) {
        return;
    }
    configuredScale = fixedScale;
    targetFps = fps;
    scale = fixedScale;
    if (Adaptive()) {
        scale = std::clamp(OnGrid(fixedScale), adaptiveLowest, adaptiveHighest);
    }
    frameSeconds.clear();
}

bool RenderScale::Observe(double seconds)
{
    if (!Adaptive() || !(seconds > 0.0)) {
        return false;
    }
    frameSeconds.push_back(seconds);
    if (frameSeconds.size() < framesPerDecision) {
        return false;
    }
    const double frame = Median(frameSeconds);
    frameSeconds.clear();
    const double budget = 1.0 / static_cast<double>(targetFps);

    float next = scale;
    if (frame > budget * toleranceToShrink) {
        // The scale that would just fit, if the whole frame followed the pixels;
        // part of it does not, so this never undershoots by much.
        const auto fitting = static_cast<float>(scale * std::sqrt(budget / frame));
        next = std::max({OnGrid(fitting), scale - largestStepDown, adaptiveLowest});
        next = std::min(next, scale - scaleStep);
    } else {
        const float bigger = scale + scaleStep;
        const double ratio = static_cast<double>(bigger) / static_cast<double>(scale);
        if (frame * ratio * ratio <= budget * headroomToGrow) {
            next = bigger;
        }
    }
    next = std::clamp(OnGrid(next), adaptiveLowest, adaptiveHighest);
    if (next == scale) {
        return false;
    }
    scale = next;
    return true;
}

PictureSize ScaledSize(const PictureSize& window, float scale)
{
    if (scale >= 1.0f) {
        return window;
    }
    const auto side = [scale](int pixels) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale)));
    };
    return {side(window.width), side(window.height)};
}

} // namespace oru::quor::Renderer::OpenGL
