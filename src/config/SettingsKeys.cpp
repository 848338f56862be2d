/*
 * Builds the lookups between file keys and enumerators from settingRows during static
 * initialization, so static initializers in other source files can't count on finding them filled.
 */
#include "config/SettingsKeys.h"

#include "config/SettingsTable.h"

namespace oru::quor {

namespace {

// Both directions of one value type's key table, from the rows of that type.
template <typename Setting> std::unordered_map<std::string, Setting> ByKey()
{
    std::unordered_map<std::string, Setting> table;
    for (const SettingRow& row : settingRows) {
        // Null for a row of another value type, so rnd_fov, a float, stays out of the integer
        // table.
        if (const Setting* id = std::get_if<Setting>(&row.id)) {
            table.emplace(row.key, *id);
        }
    }
    return table;
}

template <typename Setting> std::unordered_map<Setting, std::string> KeyBy()
{
    std::unordered_map<Setting, std::string> table;
    // Builds its own ByKey table instead of reading the global one, so the definitions below don't
    // depend on their order.
    for (const auto& [key, id] : ByKey<Setting>()) {
        table.emplace(id, key);
    }
    return table;
}

} // namespace

const std::unordered_map<std::string, IntSetting> intSettingByKey = ByKey<IntSetting>();
const std::unordered_map<IntSetting, std::string> keyByIntSetting = KeyBy<IntSetting>();
const std::unordered_map<std::string, FloatSetting> floatSettingByKey = ByKey<FloatSetting>();
const std::unordered_map<FloatSetting, std::string> keyByFloatSetting = KeyBy<FloatSetting>();
const std::unordered_map<std::string, BoolSetting> boolSettingByKey = ByKey<BoolSetting>();
const std::unordered_map<BoolSetting, std::string> keyByBoolSetting = KeyBy<BoolSetting>();

} // namespace oru::quor
