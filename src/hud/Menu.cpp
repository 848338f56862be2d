/*
 * Runs the menu's pages, selection, seed entry and setting edits without drawing anything. Input
 * comes in through Press, Type, Hover, Click and Drag, which do nothing while the menu is closed;
 * Title, Items and Lines give what to show. Setting edits go straight into the Settings passed in,
 * and the returned MenuCommand names the changed key. Closing, quitting and starting a level are
 * only returned as commands, so the caller has to carry them out, calling Close included. Item
 * indices tie it together: ItemCount, Items and Activate must agree on the order of each page.
 */
#include "hud/Menu.h"

#include "world/Actions.h"

#include "config/Settings.h"
#include "config/SettingsTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

namespace oru::quor::Hud {

namespace {

// These are positions in mainItems, used by Activate and by Escape's way back. A new or moved
// label there needs the same change here.
constexpr std::size_t mainResume = 0;
constexpr std::size_t mainNewLevel = 1;
constexpr std::size_t mainPlaySeed = 2;
constexpr std::size_t mainSettings = 3;
constexpr std::size_t mainBests = 4;
constexpr std::size_t mainControls = 5;
constexpr std::size_t mainQuit = 6;
const std::vector<std::string> mainItems{"Resume",         "New level", "Play a seed", "Settings",
                                         "Personal bests", "Controls",  "Quit"};

// The stored value of the row with this key, as a number; 0 for an unknown key.
double ReadValue(const Settings& settings, std::string_view key)
{
    const SettingRow* row = FindSettingRow(settingRows, key);
    if (row == nullptr) {
        return 0.0;
    }
    // The type of the row's id tells which of the three stores holds the value; switches become 1
    // or 0, so callers deal in one number type.
    return std::visit(
        [&settings](auto id) -> double {
            using Id = decltype(id);
            if constexpr (std::is_same_v<Id, IntSetting>) {
                return settings.intSettings.at(id);
            } else if constexpr (std::is_same_v<Id, FloatSetting>) {
                return settings.floatSettings.at(id);
            } else {
                return settings.boolSettings.at(id) ? 1.0 : 0.0;
            }
        },
        row->id);
}

// Stores value, kept inside the row's own range; false when nothing changed.
bool WriteValue(Settings& settings, std::string_view key, double value)
{
    const SettingRow* row = FindSettingRow(settingRows, key);
    if (row == nullptr) {
        return false;
    }
    // The limits come from the settings table and not from the menu row, so a menu range wider
    // than the table's still cannot store a value outside it.
    value = std::clamp(value, row->minimum, row->maximum);
    return std::visit(
        [&settings, value](auto id) -> bool {
            using Id = decltype(id);
            if constexpr (std::is_same_v<Id, IntSetting>) {
                // Rounded and not cut, so 74.9999 left over from step arithmetic is stored as 75.
                const auto stored = static_cast<std::uint32_t>(std::lround(value));
                // exchange stores the new value and hands back the old one, so an equal value
                // reports no change. The comparison is made in the stored type, after rounding or
                // narrowing.
                return std::exchange(settings.intSettings[id], stored) != stored;
            } else if constexpr (std::is_same_v<Id, FloatSetting>) {
                const auto stored = static_cast<float>(value);
                return std::exchange(settings.floatSettings[id], stored) != stored;
            } else {
                const bool stored = value != 0.0;
                return std::exchange(settings.boolSettings[id], stored) != stored;
            }
        },
        row->id);
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string ValueText(const MenuSetting& row, double value)
{
    switch (row.control) {
    case MenuControl::Switch:
        return value != 0.0 ? "on" : "off";
    case MenuControl::Choice: {
        // A value below the low end shows the first name; one past the last name shows as a
        // number, so an odd value in the settings stays visible.
        const auto index = static_cast<std::size_t>(std::max(0.0, value - row.low));
        return index < row.names.size() ? std::string(row.names[index]) : Fixed(value, 0);
    }
    default:
        // Zero on this slider reads as a word, since "0" would look like a frame rate.
        if (row.key == "rnd_target_fps" && value == 0.0) {
            return "off";
        }
        return Fixed(value, row.decimals);
    }
}

MenuCommand Changed(const MenuSetting& row)
{
    return {MenuCommand::Kind::SettingChanged, 0, row.key};
}

} // namespace

// The order is the stored index's meaning and must match the table in CrosshairColour. The Menu
// constructor takes the choice's upper limit from this list's size.
const std::vector<std::string_view>& CrosshairColourNames()
{
    static const std::vector<std::string_view> names{"red", "green", "yellow", "cyan", "magenta", "white"};
    return names;
}

CrosshairRgb CrosshairColour(std::uint32_t index)
{
    static constexpr CrosshairRgb colours[]{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f},
                                            {0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    // An index past the end falls back to the first colour, red.
    return index < std::size(colours) ? colours[index] : colours[0];
}

std::vector<std::pair<std::string, std::string>> ControlsTable()
{
    // The mouse's look is no binding: it turns the view by its movement. The
    // four movement keys share a row, so the page fits the smallest window.
    std::vector<std::pair<std::string, std::string>> rows{{"Mouse", "look around"}};
    // Collects the keys of neighbouring movement bindings, separated by commas, until another
    // action follows.
    std::string movementKeys;
    for (const World::ActionBinding& binding : World::DefaultBindings()) {
        if (World::IsMovement(binding.action)) {
            movementKeys += (movementKeys.empty() ? "" : ", ") + std::string(binding.shownKeys);
            continue;
        }
        // The joined row is written when the next other binding comes up, so movement keys need
        // one after them in the list. Clearing the text keeps the row from being repeated.
        if (!movementKeys.empty()) {
            rows.emplace_back(movementKeys, "walk and step aside (walls stop you, doors are gaps)");
            movementKeys.clear();
        }
        rows.emplace_back(binding.shownKeys, binding.description);
    }
    return rows;
}

Menu::Menu() : controls(ControlsTable())
{
    // The columns are label, settings key, control, low, high, step, decimals and choice names. A
    // row's position here is also its item index on the settings page, with Back following the
    // last row.
    settingRows = {
        {"Mouse sensitivity", "inp_sensitivity", MenuControl::Slider, 0.005, 0.5, 0.005, 3, {}},
        {"Invert Y", "inp_invert_y", MenuControl::Switch, 0, 1, 1, 0, {}},
        {"Field of view", "rnd_fov", MenuControl::Slider, 30, 120, 5, 0, {}},
        {"Brightness", "rnd_exposure", MenuControl::Slider, 0.25, 4, 0.25, 2, {}},
        {"Volume", "snd_volume", MenuControl::Slider, 0, 1, 0.05, 2, {}},
        {"Sound", "snd_enabled", MenuControl::Switch, 0, 1, 1, 0, {}},
        {"Render scale", "rnd_scale", MenuControl::Slider, 0.25, 1, 0.05, 2, {}},
        {"Target frame rate", "rnd_target_fps", MenuControl::Slider, 0, 240, 10, 0, {}},
        {"Fullscreen", "scr_fullscreen", MenuControl::Switch, 0, 1, 1, 0, {}},
        {"HUD", "hud", MenuControl::Switch, 0, 1, 1, 0, {}},
        {"Vertical sync", "rnd_vsync", MenuControl::Switch, 0, 1, 1, 0, {}},
        {"Crosshair colour", "hud_crosshair_colour", MenuControl::Choice, 0,
         static_cast<double>(CrosshairColourNames().size() - 1), 1, 0, CrosshairColourNames()},
        {"Crosshair size", "hud_crosshair_size", MenuControl::Slider, 1, 8, 1, 0, {}},
    };
}

// Begins on the first page with Resume selected, whatever page was left open before.
void Menu::Open()
{
    open = true;
    page = MenuPage::Main;
    selected = 0;
    dragging.reset();
}

void Menu::Close()
{
    open = false;
}

std::string Menu::Title() const
{
    switch (page) {
    case MenuPage::Main:
        return "Paused";
    case MenuPage::PlaySeed:
        return "Play a seed";
    case MenuPage::Settings:
        return "Settings";
    case MenuPage::Bests:
        return "Personal bests";
    case MenuPage::Controls:
        return "Controls";
    }
    return {};
}

// Must equal the number of entries Items returns for the same page: the selection wraps on it, and
// Hover and Click refuse indices beyond it.
std::size_t Menu::ItemCount() const
{
    switch (page) {
    case MenuPage::Main:
        return mainItems.size();
    case MenuPage::PlaySeed:
        return 3; // the field, Play, Back
    case MenuPage::Settings:
        return settingRows.size() + 1;
    case MenuPage::Bests:
    case MenuPage::Controls:
        return 1; // Back
    }
    return 0;
}

std::vector<MenuItemView> Menu::Items(const Settings& settings) const
{
    std::vector<MenuItemView> items;
    switch (page) {
    case MenuPage::Main:
        for (const std::string& label : mainItems) {
            items.push_back({label, {}, MenuControl::Button, 0.0});
        }
        return items;
    case MenuPage::PlaySeed:
        // The underscore stands in as a text cursor and is not part of seedText.
        items.push_back({"Seed", seedText + "_", MenuControl::SeedField, 0.0});
        items.push_back({"Play", {}, MenuControl::Button, 0.0});
        break;
    case MenuPage::Settings:
        for (const MenuSetting& row : settingRows) {
            const double value = ReadValue(settings, row.key);
            const double span = row.high - row.low;
            // Where the slider's handle sits, 0 to 1: a field of view of 75 in 30 to 120 gives 45
            // / 90 = 0.5. A stored value outside the menu's range is held at the nearer end,
            // though its text shows the real number.
            const double fraction = span > 0.0 ? std::clamp((value - row.low) / span, 0.0, 1.0) : 0.0;
            items.push_back({std::string(row.label), ValueText(row, value), row.control, fraction});
        }
        break;
    case MenuPage::Bests:
    case MenuPage::Controls:
        break;
    }
    // Each page but the first, which has returned by now, ends with Back; Activate relies on it
    // being last.
    items.push_back({"Back", {}, MenuControl::Button, 0.0});
    return items;
}

std::vector<std::string> Menu::Lines() const
{
    switch (page) {
    case MenuPage::PlaySeed:
        return {"Type the seed's number, Enter builds its floor"};
    case MenuPage::Bests:
        return bestLines;
    case MenuPage::Controls: {
        std::vector<std::string> lines;
        for (const auto& [key, action] : controls) {
            // The tab parts the key column from the description for whoever draws the line.
            lines.push_back(key + "\t" + action);
        }
        return lines;
    }
    default:
        return {};
    }
}

// Puts the selection on the new page's first item, as an index from the old page could lie past
// the end of a shorter one. The seed field starts empty at each visit.
void Menu::Show(MenuPage next)
{
    page = next;
    selected = 0;
    dragging.reset();
    if (next == MenuPage::PlaySeed) {
        seedText.clear();
    }
}

MenuCommand Menu::Press(MenuKey key, Settings& settings)
{
    if (!open) {
        return {};
    }
    const std::size_t count = ItemCount();
    switch (key) {
    case MenuKey::Tab:
        return {MenuCommand::Kind::Close};
    case MenuKey::Escape:
        if (page == MenuPage::Main) {
            return {MenuCommand::Kind::Close};
        }
        {
            // Back on the first page, with the item that led here selected.
            const MenuPage from = page;
            // Show resets both page and selection, so the old page is remembered first and the
            // selection set afterwards.
            Show(MenuPage::Main);
            selected = from == MenuPage::PlaySeed   ? mainPlaySeed
                       : from == MenuPage::Settings ? mainSettings
                       : from == MenuPage::Bests    ? mainBests
                                                    : mainControls;
        }
        return {};
    case MenuKey::Up:
        // Adding count before subtracting keeps the unsigned index from going below zero: on the
        // first page, 0 becomes (0 + 7 - 1) % 7 = 6, Quit.
        selected = (selected + count - 1) % count;
        return {};
    case MenuKey::Down:
        selected = (selected + 1) % count;
        return {};
    case MenuKey::Left:
        return Step(-1, settings);
    case MenuKey::Right:
        return Step(1, settings);
    case MenuKey::Backspace:
        if (page == MenuPage::PlaySeed && !seedText.empty()) {
            seedText.pop_back();
        }
        return {};
    case MenuKey::Enter:
        return Activate(settings);
    }
    return {};
}

// Takes digits for the seed field and drops all else, so seedText is empty or a number that fits
// 32 bits. Activate converts it without checking again.
void Menu::Type(char32_t character)
{
    if (!open || page != MenuPage::PlaySeed || character < U'0' || character > U'9' ||
        seedText.size() >= maxSeedDigits) {
        return;
    }
    // The longer text is tried before it is kept: "429496729" accepts a 5 but not a 6, which would
    // make 4294967296.
    const std::string longer = seedText + static_cast<char>(character);
    // A seed is an unsigned 32-bit number: a digit that would overflow it is refused.
    if (std::stoull(longer) > std::numeric_limits<std::uint32_t>::max()) {
        return;
    }
    // "0" followed by a digit is that digit: no leading zeros.
    seedText = seedText == "0" ? std::string(1, static_cast<char>(character)) : longer;
}

// Moves the same selection the arrow keys use, so mouse and keys continue from one another.
void Menu::Hover(std::size_t item)
{
    if (open && item < ItemCount()) {
        selected = item;
    }
}

MenuCommand Menu::Click(std::size_t item, std::optional<double> trackFraction, Settings& settings)
{
    if (!open || item >= ItemCount()) {
        return {};
    }
    selected = item;
    // A click on a slider sets it only when it landed on the track; elsewhere on the row it just
    // selects. Other items act as if Enter was pressed on them.
    if (page == MenuPage::Settings && item < settingRows.size() && settingRows[item].control == MenuControl::Slider) {
        return trackFraction ? SetFraction(item, *trackFraction, settings) : MenuCommand{};
    }
    return Activate(settings);
}

// Unlike Click, checks for a slider row itself and ignores anything else, as SetFraction indexes
// settingRows directly.
MenuCommand Menu::Drag(std::size_t item, double fraction, Settings& settings)
{
    if (!open || page != MenuPage::Settings || item >= settingRows.size() ||
        settingRows[item].control != MenuControl::Slider) {
        return {};
    }
    selected = item;
    return SetFraction(item, fraction, settings);
}

MenuCommand Menu::SetFraction(std::size_t item, double fraction, Settings& settings)
{
    const MenuSetting& row = settingRows[item];
    // Whole steps from the low end, so a drag lands on the values the keys reach.
    const double steps = std::round(std::clamp(fraction, 0.0, 1.0) * (row.high - row.low) / row.step);
    // For a field of view from 30 to 120 in steps of 5, a fraction of 0.52 is 46.8 / 5 = 9.36,
    // rounded to 9 steps, so 75. The minimum keeps a last step from passing the high end.
    const double value = std::min(row.high, row.low + steps * row.step);
    return WriteValue(settings, row.key, value) ? Changed(row) : MenuCommand{};
}

MenuCommand Menu::Step(int direction, Settings& settings)
{
    // Back and the items of other pages have no value to step, so left and right do nothing there.
    if (page != MenuPage::Settings || selected >= settingRows.size()) {
        return {};
    }
    const MenuSetting& row = settingRows[selected];
    const double value = ReadValue(settings, row.key);
    double next = 0.0;
    if (row.control == MenuControl::Switch) {
        // A switch flips whichever way it is stepped.
        next = value != 0.0 ? 0.0 : 1.0;
    } else if (row.control == MenuControl::Choice) {
        // The colours go round.
        const auto count = static_cast<long>(row.names.size());
        const long at = std::lround(value - row.low) + direction;
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one: left from red gives -1, then 5, which is white.
        next = row.low + static_cast<double>(((at % count) + count) % count);
    } else {
        // From the nearest step, so a value typed into the file off the grid
        // joins the grid at the first press.
        const double at = std::round((value - row.low) / row.step);
        next = std::clamp(row.low + (at + direction) * row.step, row.low, row.high);
    }
    // At the end of a slider the clamped value equals the stored one, so a further press returns
    // an empty command.
    return WriteValue(settings, row.key, next) ? Changed(row) : MenuCommand{};
}

MenuCommand Menu::Activate(Settings& settings)
{
    // The first page is left out because its last item is Quit. Going through Escape also selects
    // the item that led here.
    const bool back = selected + 1 == ItemCount() && page != MenuPage::Main;
    if (back) {
        return Press(MenuKey::Escape, settings);
    }
    switch (page) {
    case MenuPage::Main:
        switch (selected) {
        case mainResume:
            return {MenuCommand::Kind::Close};
        case mainNewLevel:
            return {MenuCommand::Kind::NewLevel};
        case mainPlaySeed:
            Show(MenuPage::PlaySeed);
            return {};
        case mainSettings:
            Show(MenuPage::Settings);
            return {};
        case mainBests:
            Show(MenuPage::Bests);
            return {};
        case mainControls:
            Show(MenuPage::Controls);
            return {};
        case mainQuit:
            return {MenuCommand::Kind::Quit};
        default:
            return {};
        }
    case MenuPage::PlaySeed:
        // Enter with nothing typed stays on the page. Otherwise both the field and Play start the
        // seed, as neither is told apart here.
        if (seedText.empty()) {
            return {};
        }
        return {MenuCommand::Kind::PlaySeed, static_cast<std::uint32_t>(std::stoull(seedText))};
    case MenuPage::Settings:
        // Back was dealt with above, so selected is a valid row. Enter moves a switch or choice
        // forward; a slider needs left, right or the mouse.
        if (settingRows[selected].control == MenuControl::Switch ||
            settingRows[selected].control == MenuControl::Choice) {
            return Step(1, settings);
        }
        return {};
    default:
        return {};
    }
}

} // namespace oru::quor::Hud
