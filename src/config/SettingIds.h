#pragma once

#include <cstdint>

namespace oru::quor {

// The names of the stored settings in code, one enumeration per value type.
// New settings take the next value of their type; the saved file lists each
// type's settings in enumerator order.
enum class IntSetting : std::uint32_t {
    ScreenWidth = 0,
    ScreenHeight = 1,
    RngMode = 2,
    RngSeed = 3,
    TargetFps = 4,
    CrosshairColour = 5,
    CrosshairSize = 6,
};
enum class FloatSetting : std::uint32_t {
    NearPlane = 0,
    FarPlane = 1,
    SoundVolume = 2,
    MouseSensitivity = 3,
    FieldOfView = 4,
    RenderScale = 5,
    Exposure = 6,
};
enum class BoolSetting : std::uint32_t {
    VSync = 0,
    PrintSeed = 1,
    GammaCorrection = 2,
    ColorCodeRooms = 3,
    SoundEnabled = 4,
    ShowHud = 5,
    InvertMouseY = 6,
    Fullscreen = 7,
};

// The run-time switches, never stored.
enum class RenderToggle : std::uint32_t {
    FreeFly = 0,
    ShowLights = 1,
    AnimateLights = 2,
    DebugDraw = 3,
    NormalMapping = 4
};

} // namespace oru::quor
