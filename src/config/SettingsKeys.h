#pragma once

#include "config/Settings.h"

#include <string>
#include <unordered_map>

namespace oru::quor {

// File keys of the settings, both ways, one pair of tables per value type.
extern const std::unordered_map<std::string, IntSetting> intSettingByKey;
extern const std::unordered_map<IntSetting, std::string> keyByIntSetting;
extern const std::unordered_map<std::string, FloatSetting> floatSettingByKey;
extern const std::unordered_map<FloatSetting, std::string> keyByFloatSetting;
extern const std::unordered_map<std::string, BoolSetting> boolSettingByKey;
extern const std::unordered_map<BoolSetting, std::string> keyByBoolSetting;

} // namespace oru::quor
