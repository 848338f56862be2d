#pragma once

#include "config/SettingIds.h"
#include "config/SettingsTable.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace oru::quor {

// Process-wide typed settings with built-in defaults, read from and written to a
// plain-text file of "key value" lines. Also carries the run-time render switches
// and the shadow mode, which are never stored in the file.
//
// What is stored, under which key, with which default and range, is the row
// table (SettingsTable.h). The value tables are ordered maps keyed by
// enumerator, so iterating them follows the enumerator order of the file.
class Settings {
  public:
    static Settings& Instance();

    // A store over other rows than the game's, for checking the table's rules.
    explicit Settings(std::span<const SettingRow> table);

    // The start-up load from fileName.
    bool LoadDefault();
    // Loads the given file and makes it the file Save writes.
    bool LoadFile(const std::string& path);
    // Writes every stored setting to fileName. Writes a temporary file of its
    // own beside it (beside the file a link points to, or would point to) and
    // renames it over the old one, so a failed save never leaves a damaged file;
    // the old file's mode is kept. Anything but a regular file (a device, a FIFO,
    // a directory) is left alone, with a message.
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
    // Stores the value text under the row's setting; false when it is no value
    // of the row's type or lies outside the row's range. message: the line to
    // show for it (the error, or a warning that only a leading number was
    // taken), empty when there is nothing to say.
    bool Apply(const SettingRow& row, const std::string& value, std::string& message);

    std::vector<SettingRow> rows;
};

} // namespace oru::quor
