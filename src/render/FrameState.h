#pragma once

#include "config/Settings.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace oru::quor::Renderer::OpenGL {

// What one frame works with. The switches and values come from the settings
// once, at the frame's start, so every pass of the frame sees the same ones; a
// key pressed during the frame counts from the next.
struct FrameState {
    static FrameState FromSettings(const Settings& settings)
    {
        FrameState frame;
        frame.shadowMode = settings.shadowMode;
        frame.freeFly = settings.renderToggles.at(RenderToggle::FreeFly);
        frame.showLights = settings.renderToggles.at(RenderToggle::ShowLights);
        frame.animateLights = settings.renderToggles.at(RenderToggle::AnimateLights);
        frame.debugDraw = settings.renderToggles.at(RenderToggle::DebugDraw);
        frame.normalMapping = settings.renderToggles.at(RenderToggle::NormalMapping);
        frame.nearPlane = settings.floatSettings.at(FloatSetting::NearPlane);
        frame.farPlane = settings.floatSettings.at(FloatSetting::FarPlane);
        frame.exposure = settings.floatSettings.at(FloatSetting::Exposure);
        return frame;
    }

    std::uint32_t shadowMode = 0; // 0: no shadows
    bool freeFly = false;
    bool showLights = false;
    bool animateLights = false;
    bool debugDraw = false;
    bool normalMapping = false;
    float nearPlane = 0.1f;
    float farPlane = 300.0f;
    float exposure = 1.0f; // scales the scene's light before the filmic curve

    // Worked out by the frame's first steps.
    float currentFrame = 0.0f; // seconds
    // Seconds of the game's clock: the frame's time less the time the game spent
    // paused. What moves in the level (targets, animated lights) follows it, so it
    // stops in the menu.
    float gameTime = 0.0f;
    glm::vec3 lightOffset{0.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
};

} // namespace oru::quor::Renderer::OpenGL
