#include "config/Settings.h"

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
#include <variant>

#include <sys/stat.h>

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

template <typename... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// A key as it can be shown on a terminal: bytes that are not printable ASCII
// are written as \xNN, so a binary file cannot send control sequences, and a
// very long key is cut.
std::string PrintableKey(const std::string& key)
{
    constexpr std::size_t longestShown = 64;
    std::string shown;
    for (std::size_t i = 0; i < key.size() && i < longestShown; ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        if ((byte >= 0x20 && byte < 0x7f) || byte == '\t') {
            shown += static_cast<char>(byte);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    if (key.size() > longestShown) {
        shown += "... (" + std::to_string(key.size()) + " bytes)";
    }
    return shown;
}

} // namespace

Settings& Settings::Instance()
{
    static Settings instance;
    return instance;
}

Settings::Settings() : Settings(settingRows) {}

Settings::Settings(std::span<const SettingRow> table) : rows(table.begin(), table.end())
{
    ResetToDefaults();
}

void Settings::ResetToDefaults()
{
    fileName = "settings.cfg";
    intSettings.clear();
    floatSettings.clear();
    boolSettings.clear();
    for (const SettingRow& row : rows) {
        std::visit(Overloaded{
                       [&](IntSetting id) { intSettings[id] = static_cast<std::uint32_t>(row.defaultValue); },
                       [&](FloatSetting id) { floatSettings[id] = static_cast<float>(row.defaultValue); },
                       [&](BoolSetting id) { boolSettings[id] = row.defaultValue != 0.0; },
                   },
                   row.id);
    }
    renderToggles = {
        {RenderToggle::FreeFly, false},   {RenderToggle::ShowLights, false},    {RenderToggle::AnimateLights, false},
        {RenderToggle::DebugDraw, false}, {RenderToggle::NormalMapping, false},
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

        if (const SettingRow* row = FindSettingRow(rows, key)) {
            if (!Apply(*row, value)) {
                std::cout << "ERROR: invalid value for setting key: " << key << std::endl;
            }
        } else {
            std::cout << "ERROR: unable to find setting key: " << PrintableKey(key) << std::endl;
        }
    }
    return true;
}

bool Settings::Apply(const SettingRow& row, const std::string& value)
{
    const auto inRange = [&row](double number) { return number >= row.minimum && number <= row.maximum; };
    return std::visit(Overloaded{
                          [&](IntSetting id) {
                              const auto number = ParseUnsigned(value);
                              if (number && inRange(*number)) {
                                  intSettings[id] = *number;
                                  return true;
                              }
                              return false;
                          },
                          [&](FloatSetting id) {
                              const auto number = ParseFloat(value);
                              if (number && inRange(*number)) {
                                  floatSettings[id] = *number;
                                  return true;
                              }
                              return false;
                          },
                          [&](BoolSetting id) {
                              const auto number = ParseUnsigned(value);
                              if (number && inRange(*number)) {
                                  boolSettings[id] = *number != 0;
                                  return true;
                              }
                              return false;
                          },
                      },
                      row.id);
}

std::string Settings::Serialize() const
{
    std::ostringstream out;
    for (const SettingRow* row : InFileOrder(rows)) {
        out << row->key << ' ';
        std::visit(Overloaded{
                       [&](IntSetting id) { out << intSettings.at(id); },
                       [&](FloatSetting id) { out << floatSettings.at(id); },
                       [&](BoolSetting id) { out << (boolSettings.at(id) ? 1 : 0); },
                   },
                   row->id);
        out << '\n';
    }
    return out.str();
}

bool Settings::WriteFile(const std::string& path)
{
    // Write beside the target and rename over it: the old file stays whole
    // until the new one is complete on disk. A link is saved through, so the
    // player's link stays a link, and the file keeps the mode it had.
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    const std::string target = error ? path : resolved.string();
    const std::string temporaryPath = target + ".tmp";
    const std::string content = Serialize();

    struct stat previous {};
    const bool hadFile = stat(target.c_str(), &previous) == 0 && S_ISREG(previous.st_mode);

    bool written = false;
    if (std::FILE* file = std::fopen(temporaryPath.c_str(), "w")) {
        written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
        written = std::fflush(file) == 0 && written;
        struct stat temporary {};
        const bool regular = fstat(fileno(file), &temporary) == 0 && S_ISREG(temporary.st_mode);
        if (hadFile && regular && written) {
            written = fchmod(fileno(file), previous.st_mode & 07777) == 0;
        }
        written = fsync(fileno(file)) == 0 && written;
        written = std::fclose(file) == 0 && written;
    }
    if (written) {
        written = std::rename(temporaryPath.c_str(), target.c_str()) == 0;
    }
    if (!written) {
        std::remove(temporaryPath.c_str());
        std::cout << "ERROR; unable to write settings to file: " << path << std::endl;
        return false;
    }
    return true;
}

} // namespace oru::quor
