#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace oru::quor {

enum class IntSetting : std::uint32_t { ScreenWidth = 0, ScreenHeight = 1, RngMode = 2, RngSeed = 3 };
enum class FloatSetting : std::uint32_t { NearPlane = 0, FarPlane = 1 };
enum class BoolSetting : std::uint32_t { VSync = 0, PrintSeed = 1, GammaCorrection = 2, ColorCodeRooms = 3 };
enum class RenderToggle : std::uint32_t { FreeFly = 0, ShowLights = 1, AnimateLights = 2, DebugDraw = 3, NormalMapping = 4 };

// Process-wide typed settings with built-in defaults, read from and written to a
// plain-text file of "key value" lines. Also carries the run-time render switches
// and the shadow mode, which are never stored in the file.
//
// The value tables are ordered maps keyed by enumerator, so iterating them follows
// the enumerator order the file writer depends on.
class Settings {
public:
    static Settings& Instance();

    // The start-up load from fileName.
    bool LoadDefault();
    // Loads the given file and makes it the file Save writes.
    bool LoadFile(const std::string& path);
    // Writes all ten settings to fileName. Writes a temporary file beside it and
    // renames it over the old one, so a failed save never leaves a damaged file.
    bool Save();

    // Back to the built-in defaults; the file name becomes "settings.cfg" again.
    void ResetToDefaults();

    std::string fileName = "settings.cfg";
    std::map<IntSetting, std::uint32_t> intSettings;
    std::map<FloatSetting, float> floatSettings;
    std::map<BoolSetting, bool> boolSettings;
    std::map<RenderToggle, bool> renderToggles;
    std::uint32_t shadowMode = 2;

    // Steps of loading and saving, public so tests can drive them directly.
    bool ReadLines(const std::string& path, std::vector<std::string>& lines);
    bool ApplyLines(const std::vector<std::string>& lines);
    bool WriteFile(const std::string& path);

    // The whole file content that WriteFile produces.
    std::string Serialize() const;

private:
    Settings();
};

} // namespace oru::quor
