#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oru::quor {
class Settings;
}

namespace oru::quor::Hud {

enum class MenuPage { Main, PlaySeed, Settings, Bests, Controls };
enum class MenuKey { Up, Down, Left, Right, Enter, Escape, Backspace, Tab };

// What the rest of the game must do after the menu took an input.
struct MenuCommand {
    enum class Kind { None, Close, NewLevel, PlaySeed, Quit, SettingChanged };
    MenuCommand() = default;
    MenuCommand(Kind what, std::uint32_t seedToPlay = 0, std::string_view settingKey = {})
        : kind(what), seed(seedToPlay), key(settingKey)
    {
    }
    Kind kind = Kind::None;
    std::uint32_t seed = 0; // PlaySeed
    std::string_view key;   // SettingChanged: the setting's file key
};

// How a settings row of the menu changes its value.
enum class MenuControl { Button, Slider, Switch, Choice, SeedField };

// One row of the settings page: a stored setting, the range its slider covers
// (within the setting's own range) and the step Left and Right take.
struct MenuSetting {
    std::string_view label;
    std::string_view key;
    MenuControl control;
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
    int decimals = 0;
    // Choice: the names of the values low, low + 1, ...
    std::vector<std::string_view> names;
};

// What one item of the current page shows.
struct MenuItemView {
    std::string label;
    std::string value;
    MenuControl control = MenuControl::Button;
    // Sliders: where the value sits between low and high, 0 to 1.
    double fraction = 0.0;
};

// The names of the crosshair's colours, by the value of hud_crosshair_colour,
// and the colours themselves (red, green, blue; out of range: the first).
const std::vector<std::string_view>& CrosshairColourNames();
struct CrosshairRgb {
    float r, g, b;
};
CrosshairRgb CrosshairColour(std::uint32_t index);

// The player's menu without any drawing: its pages, the selected item, the seed
// being typed, and what a key, a hover or a click does. Settings are changed in
// place in the given store; the command says which, so the caller applies and
// saves it.
class Menu {
  public:
    static constexpr std::size_t maxSeedDigits = 10;

    Menu();

    bool IsOpen() const { return open; }
    // The first page, its first item selected.
    void Open();
    void Close();

    MenuPage Page() const { return page; }
    std::size_t Selected() const { return selected; }
    std::string Title() const;
    std::vector<MenuItemView> Items(const Settings& settings) const;
    // Lines of text shown above the items: the personal bests, the keys, the
    // seed page's hint.
    std::vector<std::string> Lines() const;

    MenuCommand Press(MenuKey key, Settings& settings);
    // A typed character; only digits on the seed page count.
    void Type(char32_t character);
    void Hover(std::size_t item);
    // A click on item; a slider clicked on its track takes the value at
    // trackFraction (0 to 1), elsewhere it is only selected.
    MenuCommand Click(std::size_t item, std::optional<double> trackFraction, Settings& settings);
    // A drag across a slider's track.
    MenuCommand Drag(std::size_t item, double fraction, Settings& settings);

    const std::string& SeedText() const { return seedText; }
    const std::vector<MenuSetting>& SettingRows() const { return settingRows; }

    // The personal bests page shows these, set before it is opened.
    std::vector<std::string> bestLines;
    // The slider held by the mouse since its press, until the release.
    std::optional<std::size_t> dragging;
    // The controls page: key, then what it does.
    std::vector<std::pair<std::string, std::string>> controls;

  private:
    std::size_t ItemCount() const;
    MenuCommand Activate(Settings& settings);
    MenuCommand Step(int direction, Settings& settings);
    MenuCommand SetFraction(std::size_t item, double fraction, Settings& settings);
    void Show(MenuPage next);

    bool open = false;
    MenuPage page = MenuPage::Main;
    std::size_t selected = 0;
    std::string seedText;
    std::vector<MenuSetting> settingRows;
};

// The keys of the controls page, as the README's table lists them.
std::vector<std::pair<std::string, std::string>> ControlsTable();

} // namespace oru::quor::Hud
