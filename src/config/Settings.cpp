#include "config/Settings.h"

#include "config/SettingsKeys.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace oru::quor {

namespace {

bool EntryExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// strtoul semantics (leading white space skipped, stops at the first non-digit),
// but a value that converts nothing, is negative or does not fit 32 bits is rejected.
std::optional<std::uint32_t> ParseUnsigned(const std::string& text)
{
    const char* begin = text.c_str();
    const char* cursor = begin;
    while (*cursor == ' ' || *cursor == '\t' || *cursor == '\n' || *cursor == '\v' || *cursor == '\f' ||
           *cursor == '\r') {
        ++cursor;
    }
    // strtoul would quietly negate a minus sign into a huge value.
    if (*cursor == '-') {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    if (end == begin || errno == ERANGE || value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// strtof semantics; nothing converted, overflow and NaN are rejected.
std::optional<float> ParseFloat(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

void ReportInvalidValue(const std::string& key)
{
    std::cout << "ERROR: invalid value for setting key: " << key << std::endl;
}

} // namespace

Settings& Settings::Instance()
{
    static Settings instance;
    return instance;
}

Settings::Settings()
{
    ResetToDefaults();
}

void Settings::ResetToDefaults()
{
    fileName = "settings.cfg";
    intSettings = {
        {IntSetting::ScreenWidth, 1280},
        {IntSetting::ScreenHeight, 720},
        {IntSetting::RngMode, 0},
        {IntSetting::RngSeed, 0},
    };
    floatSettings = {
        {FloatSetting::NearPlane, 0.1f},
        {FloatSetting::FarPlane, 300.0f},
    };
    boolSettings = {
        {BoolSetting::VSync, false},
        {BoolSetting::PrintSeed, true},
        {BoolSetting::GammaCorrection, true},
        {BoolSetting::ColorCodeRooms, false},
    };
    renderToggles = {
        {RenderToggle::FreeFly, false},
        {RenderToggle::ShowLights, false},
        {RenderToggle::AnimateLights, false},
        {RenderToggle::DebugDraw, false},
        {RenderToggle::NormalMapping, false},
    };
    shadowMode = 2;
}

bool Settings::LoadDefault()
{
    if (!EntryExists(fileName)) {
        std::cout << "WARNING: could not read default settings file " << fileName << ". Using default values"
                  << std::endl;
        return false;
    }
    return LoadFile(fileName);
}

bool Settings::LoadFile(const std::string& path)
{
    if (!EntryExists(path)) {
        std::cout << "WARNING: could not read settings file " << path << ". Using default values" << std::endl;
        return false;
    }
    fileName = path;

    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        std::cout << "ERROR: unable to read settings due to previous error" << std::endl;
        return false;
    }
    if (!ApplyLines(lines)) {
        std::cout << "ERROR: unable to set settings due to previous error" << std::endl;
        return false;
    }
    return true;
}

bool Settings::Save()
{
    return WriteFile(fileName);
}

bool Settings::ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream in(path);
    // A directory opens as a stream on Linux but cannot be read.
    std::error_code error;
    if (!in.is_open() || std::filesystem::is_directory(path, error)) {
        std::cout << "ERROR: could not open settings file: " << path << std::endl;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return true;
}

bool Settings::ApplyLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        // Only the space separates key and value; a line without one is both.
        const auto blank = line.find(' ');
        const std::string key = blank == std::string::npos ? line : line.substr(0, blank);
        const std::string value = blank == std::string::npos ? line : line.substr(blank + 1);

        if (const auto found = intSettingByKey.find(key); found != intSettingByKey.end()) {
            if (const auto number = ParseUnsigned(value)) {
                intSettings[found->second] = *number;
            } else {
                ReportInvalidValue(key);
            }
        } else if (const auto foundFloat = floatSettingByKey.find(key); foundFloat != floatSettingByKey.end()) {
            if (const auto number = ParseFloat(value)) {
                floatSettings[foundFloat->second] = *number;
            } else {
                ReportInvalidValue(key);
            }
        } else if (const auto foundBool = boolSettingByKey.find(key); foundBool != boolSettingByKey.end()) {
            if (const auto number = ParseUnsigned(value)) {
                boolSettings[foundBool->second] = *number != 0;
            } else {
                ReportInvalidValue(key);
            }
        } else {
            std::cout << "ERROR: unable to find setting key: " << key << std::endl;
        }
    }
    return true;
}

std::string Settings::Serialize() const
{
    std::ostringstream out;
    for (const auto& [setting, value] : intSettings) {
        out << keyByIntSetting.at(setting) << ' ' << value << '\n';
    }
    for (const auto& [setting, value] : floatSettings) {
        out << keyByFloatSetting.at(setting) << ' ' << value << '\n';
    }
    for (const auto& [setting, value] : boolSettings) {
        out << keyByBoolSetting.at(setting) << ' ' << (value ? 1 : 0) << '\n';
    }
    return out.str();
}

bool Settings::WriteFile(const std::string& path)
{
    // Write beside the target and rename over it: the old file stays whole
    // until the new one is complete on disk.
    const std::string temporaryPath = path + ".tmp";
    const std::string content = Serialize();

    bool written = false;
    if (std::FILE* file = std::fopen(temporaryPath.c_str(), "w")) {
        written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
        written = std::fflush(file) == 0 && written;
        written = fsync(fileno(file)) == 0 && written;
        written = std::fclose(file) == 0 && written;
    }
    if (written) {
        written = std::rename(temporaryPath.c_str(), path.c_str()) == 0;
    }
    if (!written) {
        std::remove(temporaryPath.c_str());
        std::cout << "ERROR; unable to write settings to file: " << path << std::endl;
        return false;
    }
    return true;
}

} // namespace oru::quor
