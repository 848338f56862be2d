#pragma once

#include "config/SettingIds.h"

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace oru::quor {

// One row per stored setting: its file key, the enumerator that names it in
// code, its default and the closed range of values it accepts. The name
// tables, the defaults, the order of the saved lines and the validation of
// read values all come from these rows, so a new setting is one row here plus
// its use.
struct SettingRow {
    using Id = std::variant<IntSetting, FloatSetting, BoolSetting>;

    std::string_view key;
    Id id;
    double defaultValue;
    double minimum;
    double maximum;
};

inline constexpr double anyUnsigned = std::numeric_limits<std::uint32_t>::max();
// What a window and a texture can be on any driver this game runs on; the
// driver's own, possibly smaller, limit is checked when the window opens.
inline constexpr double largestScreenSide = 16384;

inline constexpr auto settingRows = std::to_array<SettingRow>({
    {"scr_width", IntSetting::ScreenWidth, 1280, 1, largestScreenSide},
    {"scr_height", IntSetting::ScreenHeight, 720, 1, largestScreenSide},
    {"rng_mode", IntSetting::RngMode, 0, 0, anyUnsigned},
    {"rng_seed", IntSetting::RngSeed, 0, 0, anyUnsigned},
    // Clip planes in front of the eye, within a depth range a 24-bit buffer can hold.
    {"rnd_near", FloatSetting::NearPlane, 0.1, 0.001, 1000},
    {"rnd_far", FloatSetting::FarPlane, 300, 0.01, 1000000},
    // Any number reads as a switch: zero is off, everything else on.
    {"rnd_vsync", BoolSetting::VSync, 0, 0, anyUnsigned},
    {"rng_printseed", BoolSetting::PrintSeed, 1, 0, anyUnsigned},
    {"rnd_gammacorrection", BoolSetting::GammaCorrection, 1, 0, anyUnsigned},
    {"rnd_colorcoderooms", BoolSetting::ColorCodeRooms, 0, 0, anyUnsigned},
    {"snd_volume", FloatSetting::SoundVolume, 0.8, 0, 1},
    {"snd_enabled", BoolSetting::SoundEnabled, 1, 0, anyUnsigned},
    {"hud", BoolSetting::ShowHud, 1, 0, anyUnsigned},
    // Degrees of turn per pixel of mouse movement; above 1 the view jumps.
    {"inp_sensitivity", FloatSetting::MouseSensitivity, 0.075, 0.001, 1},
    // Vertical field of view in degrees.
    {"rnd_fov", FloatSetting::FieldOfView, 60, 30, 120},
    {"inp_invert_y", BoolSetting::InvertMouseY, 0, 0, anyUnsigned},
    {"scr_fullscreen", BoolSetting::Fullscreen, 0, 0, anyUnsigned},
    // Fraction of the window's size the scene is drawn at; 1 draws every pixel.
    {"rnd_scale", FloatSetting::RenderScale, 1, 0.25, 1},
    // Frames a second the scale adapts to hold (between a half and the whole
    // window); 0 leaves the scale as rnd_scale sets it.
    {"rnd_target_fps", IntSetting::TargetFps, 0, 0, 1000},
    // Brightness of the scene: the light is scaled by it before the filmic curve.
    {"rnd_exposure", FloatSetting::Exposure, 1, 0.25, 4},
    // The crosshair: 0 red, 1 green, 2 yellow, 3 cyan, 4 magenta, 5 white; the
    // width of its lines in pixels, its arms and dot growing with it.
    {"hud_crosshair_colour", IntSetting::CrosshairColour, 0, 0, 5},
    {"hud_crosshair_size", IntSetting::CrosshairSize, 2, 1, 8},
});

// The row with this key among rows, or null.
const SettingRow* FindSettingRow(std::span<const SettingRow> rows, std::string_view key);

// The rows in the order of the saved file: integers, then floats, then
// booleans, each by enumerator.
std::vector<const SettingRow*> InFileOrder(std::span<const SettingRow> rows);

} // namespace oru::quor
