/*
 * Finds and orders setting rows without copying them: the returned pointers point into the
 * caller's rows, which must outlive them.
 */
#include "config/SettingsTable.h"

#include <algorithm>
#include <tuple>

namespace oru::quor {

const SettingRow* FindSettingRow(std::span<const SettingRow> rows, std::string_view key)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [key](const SettingRow& row) { return row.key == key; });
    return found == rows.end() ? nullptr : &*found;
}

std::vector<const SettingRow*> InFileOrder(std::span<const SettingRow> rows)
{
    std::vector<const SettingRow*> ordered;
    for (const SettingRow& row : rows) {
        ordered.push_back(&row);
    }
    // The variant index is compared first, so rnd_near (index 1) follows scr_width (index 0)
    // whatever their enumerators; rows with equal pairs keep their table order.
    const auto place = [](const SettingRow* row) {
        const auto enumerator = std::visit([](auto id) { return static_cast<std::uint32_t>(id); }, row->id);
        return std::make_tuple(row->id.index(), enumerator);
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&place](const SettingRow* a, const SettingRow* b) { return place(a) < place(b); });
    return ordered;
}

} // namespace oru::quor
