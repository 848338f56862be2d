/*
 * Drives the menu with keys, typed characters, hovers, clicks and drags, and checks the command it
 * returns, the page and selection it is left on, and the settings it changes. The helpers find
 * items by label on the open page, then walk to them as a player would. The layout tests place
 * menu and HUD with the real font at several window sizes and send points back through the hit
 * test, so drawing and mouse input are held to the same boxes. The remaining test checks the text
 * lines made from a game history. Settings are passed into the menu calls rather than kept by
 * these tests in shared state, so a test starts from the defaults.
 */
#include "hud/Menu.h"
#include "hud/MenuLayout.h"
#include "hud/PersonalBests.h"

#include "config/Settings.h"
#include "config/SettingsTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace oru::quor::Hud;
using oru::quor::BoolSetting;
using oru::quor::FloatSetting;
using oru::quor::IntSetting;
using oru::quor::Settings;
using Kind = MenuCommand::Kind;

Settings DefaultSettings()
{
    return Settings(oru::quor::settingRows);
}

std::size_t IndexOf(const Menu& menu, const Settings& settings, const std::string& label)
{
    // Kept in a local so that begin, end and the found iterator belong to one list; the index is
    // the distance between them.
    const auto items = menu.Items(settings);
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const MenuItemView& item) { return item.label == label; });
    EXPECT_NE(found, items.end()) << label;
    return static_cast<std::size_t>(found - items.begin());
}

// Opens the menu and walks with Down to the item, then Enter.
MenuCommand Choose(Menu& menu, Settings& settings, const std::string& label)
{
    // The menu must already be open, since a closed one takes no keys and the selection would stay
    // put.
    const std::size_t index = IndexOf(menu, settings, label);
    // Relies on Down wrapping round: an item above the selection is reached by passing the end of
    // the page.
    while (menu.Selected() != index) {
        menu.Press(MenuKey::Down, settings);
    }
    return menu.Press(MenuKey::Enter, settings);
}

TEST(MenuTest, MainPageItemsAndWhatEachDoes)
{
    // An item that opens a page returns None, as nothing is left for the caller to do; the items
    // that return a command leave the menu on the main page.
    struct Case {
        std::string item;
        Kind command;
        MenuPage page;
    };
    const std::vector<Case> cases{
        {"Resume", Kind::Close, MenuPage::Main},
        {"New level", Kind::NewLevel, MenuPage::Main},
        {"Play a seed", Kind::None, MenuPage::PlaySeed},
        {"Settings", Kind::None, MenuPage::Settings},
        {"Personal bests", Kind::None, MenuPage::Bests},
        {"Controls", Kind::None, MenuPage::Controls},
        {"Quit", Kind::Quit, MenuPage::Main},
    };
    Settings settings = DefaultSettings();
    Menu menu;
    std::vector<std::string> labels;
    // Read before the first Open, so the main page must be listed even while the menu is closed.
    for (const MenuItemView& item : menu.Items(settings)) {
        labels.push_back(item.label);
    }
    // Fatal, because the loop below indexes labels by the positions in cases.
    ASSERT_EQ(labels.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].item);
        EXPECT_EQ(labels[i], cases[i].item);
        // One menu serves all the cases, so Open must return to the main page: the case before
        // Settings leaves it on the seed page, where no item of that name could be chosen.
        menu.Open();
        EXPECT_EQ(Choose(menu, settings, cases[i].item).kind, cases[i].command);
        EXPECT_EQ(menu.Page(), cases[i].page);
    }
}

TEST(MenuTest, EscapeGoesBackAPageAndClosesFromTheFirst)
{
    Settings settings = DefaultSettings();
    Menu menu;
    EXPECT_EQ(menu.Press(MenuKey::Escape, settings).kind, Kind::None) << "a closed menu takes no keys";
    for (const std::string page : {"Play a seed", "Settings", "Personal bests", "Controls"}) {
        SCOPED_TRACE(page);
        menu.Open();
        Choose(menu, settings, page);
        ASSERT_NE(menu.Page(), MenuPage::Main);
        EXPECT_EQ(menu.Press(MenuKey::Escape, settings).kind, Kind::None);
        EXPECT_EQ(menu.Page(), MenuPage::Main);
        // Back where the player came from.
        EXPECT_EQ(menu.Selected(), IndexOf(menu, settings, page));
        // The first Escape only left the page, so the menu is still open and this one closes it
        // from the main page.
        EXPECT_EQ(menu.Press(MenuKey::Escape, settings).kind, Kind::Close);
    }
    // The last item of a page is Back, and Tab closes from any page.
    menu.Open();
    Choose(menu, settings, "Settings");
    EXPECT_EQ(Choose(menu, settings, "Back").kind, Kind::None);
    EXPECT_EQ(menu.Page(), MenuPage::Main);
    // No Open is needed here, because Back returned to the main page without closing the menu.
    Choose(menu, settings, "Controls");
    EXPECT_EQ(menu.Press(MenuKey::Tab, settings).kind, Kind::Close);
}

TEST(MenuTest, UpAndDownWrapAroundThePage)
{
    Settings settings = DefaultSettings();
    Menu menu;
    menu.Open();
    const std::size_t count = menu.Items(settings).size();
    // Up from the first item must land on the last; with an unsigned index a plain subtraction
    // would run far past the list instead.
    menu.Press(MenuKey::Up, settings);
    EXPECT_EQ(menu.Selected(), count - 1);
    menu.Press(MenuKey::Down, settings);
    EXPECT_EQ(menu.Selected(), 0u);
    menu.Hover(3);
    EXPECT_EQ(menu.Selected(), 3u);
    // count is the first index outside the page, the nearest wrong value a hover could pass.
    menu.Hover(count);
    EXPECT_EQ(menu.Selected(), 3u) << "a hover past the items changes nothing";
}

TEST(MenuTest, SeedIsTypedWithDigitsBackspaceAndEnter)
{
    struct Case {
        std::u32string typed;
        int backspaces;
        std::string shown;
        Kind command;
        std::uint32_t seed;
    };
    // Characters other than digits are skipped, so "12a3-4 " gives 1234. Five backspaces on "12"
    // leave three with nothing to remove, and Enter on an empty field returns None. Leading zeros
    // vanish, yet a lone 0 is a seed of its own; the kind, not the seed value, tells it from an
    // empty field.
    const std::vector<Case> cases{
        {U"1234", 0, "1234", Kind::PlaySeed, 1234},
        {U"12a3-4 ", 0, "1234", Kind::PlaySeed, 1234},
        {U"98765", 2, "987", Kind::PlaySeed, 987},
        {U"12", 5, "", Kind::None, 0},
        {U"0042", 0, "42", Kind::PlaySeed, 42},
        {U"0", 0, "0", Kind::PlaySeed, 0},
        // The largest seed fits; a digit more would overflow and is refused.
        {U"42949672959", 0, "4294967295", Kind::PlaySeed, 4294967295u},
        {U"4294967296", 0, "429496729", Kind::PlaySeed, 429496729u},
    };
    Settings settings = DefaultSettings();
    Menu menu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        menu.Open();
        // The field must be empty again when the page is reopened; otherwise the second case would
        // start with the first one's 1234 still in it.
        Choose(menu, settings, "Play a seed");
        for (const char32_t character : c.typed) {
            menu.Type(character);
        }
        for (int i = 0; i < c.backspaces; ++i) {
            menu.Press(MenuKey::Backspace, settings);
        }
        EXPECT_EQ(menu.SeedText(), c.shown);
        const MenuCommand command = menu.Press(MenuKey::Enter, settings);
        EXPECT_EQ(command.kind, c.command);
        EXPECT_EQ(command.seed, c.seed);
    }
    // Digits typed on another page change nothing.
    menu.Open();
    // Typed on the main page, so this digit must not turn up in the seed field opened next.
    menu.Type(U'7');
    Choose(menu, settings, "Play a seed");
    EXPECT_EQ(menu.SeedText(), "");
}

TEST(MenuTest, SettingsStepWithinTheirRangeAndSayWhichChanged)
{
    // key is the key pressed in the menu, while key_ is the setting's name as the command reports
    // it and the saved text holds it.
    struct Case {
        std::string item;
        MenuKey key;
        int presses;
        std::string key_;
        double expected;
        std::string shown;
    };
    // Sliders stop at their ends, but choices and switches go round. The crosshair has six
    // colours: from red, Left gives the sixth, white at index 5, and six presses of Enter come
    // back to red at 0. Two presses on Fullscreen likewise return it to off.
    const std::vector<Case> cases{
        {"Field of view", MenuKey::Right, 1, "rnd_fov", 65, "65"},
        {"Field of view", MenuKey::Left, 100, "rnd_fov", 30, "30"},
        {"Field of view", MenuKey::Right, 100, "rnd_fov", 120, "120"},
        {"Mouse sensitivity", MenuKey::Right, 1, "inp_sensitivity", 0.08, "0.080"},
        {"Volume", MenuKey::Left, 2, "snd_volume", 0.7, "0.70"},
        {"Brightness", MenuKey::Right, 2, "rnd_exposure", 1.5, "1.50"},
        {"Render scale", MenuKey::Left, 100, "rnd_scale", 0.25, "0.25"},
        {"Target frame rate", MenuKey::Right, 3, "rnd_target_fps", 30, "30"},
        {"Target frame rate", MenuKey::Right, 1, "rnd_target_fps", 10, "10"},
        {"Invert Y", MenuKey::Enter, 1, "inp_invert_y", 1, "on"},
        {"Sound", MenuKey::Right, 1, "snd_enabled", 0, "off"},
        {"Fullscreen", MenuKey::Left, 2, "scr_fullscreen", 0, "off"},
        {"HUD", MenuKey::Enter, 1, "hud", 0, "off"},
        {"Vertical sync", MenuKey::Enter, 1, "rnd_vsync", 1, "on"},
        {"Crosshair colour", MenuKey::Right, 1, "hud_crosshair_colour", 1, "green"},
        {"Crosshair colour", MenuKey::Left, 1, "hud_crosshair_colour", 5, "white"},
        {"Crosshair colour", MenuKey::Enter, 6, "hud_crosshair_colour", 0, "red"},
        {"Crosshair size", MenuKey::Right, 100, "hud_crosshair_size", 8, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + " " + std::to_string(c.presses));
        // Built anew for each case, because several cases change the same setting and expect to
        // start from its default.
        Settings settings = DefaultSettings();
        Menu menu;
        menu.Open();
        Choose(menu, settings, "Settings");
        const std::size_t index = IndexOf(menu, settings, c.item);
        menu.Hover(index);
        MenuCommand last;
        int changes = 0;
        for (int i = 0; i < c.presses; ++i) {
            const MenuCommand command = menu.Press(c.key, settings);
            // Presses at the end of a range return None and are not counted, so last keeps the
            // latest real change. Field of view has 18 steps of 5 between 30 and 120, so at least
            // 82 of its 100 presses change nothing.
            if (command.kind == Kind::SettingChanged) {
                ++changes;
                last = command;
            }
        }
        EXPECT_GT(changes, 0);
        EXPECT_EQ(last.key, c.key_);
        EXPECT_EQ(menu.Items(settings)[index].value, c.shown);
        const std::string saved = settings.Serialize();
        // The blank after the name makes sure the whole name was matched, not the beginning of a
        // longer one.
        EXPECT_NE(saved.find(c.key_ + " "), std::string::npos);
    }
    // At the end of the range a further press changes nothing, and says so.
    Settings settings = DefaultSettings();
    // Set directly to the upper end, so the very first press is already one too many.
    settings.floatSettings[FloatSetting::FieldOfView] = 120.0f;
    Menu menu;
    menu.Open();
    Choose(menu, settings, "Settings");
    menu.Hover(IndexOf(menu, settings, "Field of view"));
    EXPECT_EQ(menu.Press(MenuKey::Right, settings).kind, Kind::None);
    // A frame rate of 0 holds none: the slider says so at its low end.
    const std::size_t fps = IndexOf(menu, settings, "Target frame rate");
    menu.Hover(fps);
    // The default already sits at the low end, so Left has nowhere to go.
    EXPECT_EQ(menu.Press(MenuKey::Left, settings).kind, Kind::None);
    EXPECT_EQ(menu.Items(settings)[fps].value, "off");
    menu.Hover(IndexOf(menu, settings, "Field of view"));
    // A value off the grid joins it at the first press.
    settings.floatSettings[FloatSetting::FieldOfView] = 61.0f;
    menu.Press(MenuKey::Right, settings);
    // From 61 the press goes to 65, the next multiple of the step, not to 61 + 5 = 66, which would
    // stay off the grid.
    EXPECT_FLOAT_EQ(settings.floatSettings.at(FloatSetting::FieldOfView), 65.0f);
}

TEST(MenuTest, SliderClicksAndDragsLandOnSteps)
{
    Settings settings = DefaultSettings();
    Menu menu;
    menu.Open();
    Choose(menu, settings, "Settings");
    const std::size_t fov = IndexOf(menu, settings, "Field of view");
    EXPECT_EQ(menu.Click(fov, 0.5, settings).kind, Kind::SettingChanged);
    // Half of the range from 30 to 120 is 30 + 45 = 75, which is itself a step.
    EXPECT_FLOAT_EQ(settings.floatSettings.at(FloatSetting::FieldOfView), 75.0f);
    menu.Drag(fov, 0.52, settings);
    // 0.52 of the track would be 76.8; the nearest step is 75, so the value stays.
    EXPECT_FLOAT_EQ(settings.floatSettings.at(FloatSetting::FieldOfView), 75.0f);
    // A drag can carry the pointer past the track, so fractions outside 0 to 1 are held to its
    // ends.
    menu.Drag(fov, 1.7, settings);
    EXPECT_FLOAT_EQ(settings.floatSettings.at(FloatSetting::FieldOfView), 120.0f);
    menu.Drag(fov, -1.0, settings);
    EXPECT_FLOAT_EQ(settings.floatSettings.at(FloatSetting::FieldOfView), 30.0f);
    // A click beside the track only selects the slider.
    menu.Hover(0);
    EXPECT_EQ(menu.Click(fov, std::nullopt, settings).kind, Kind::None);
    EXPECT_EQ(menu.Selected(), fov);
    EXPECT_FLOAT_EQ(settings.floatSettings.at(FloatSetting::FieldOfView), 30.0f);
    // A click on a switch flips it; a drag over it does nothing.
    const std::size_t invert = IndexOf(menu, settings, "Invert Y");
    EXPECT_EQ(menu.Drag(invert, 1.0, settings).kind, Kind::None);
    // Invert Y starts off, so ending on after both calls also shows that the drag did not flip it.
    EXPECT_EQ(menu.Click(invert, std::nullopt, settings).kind, Kind::SettingChanged);
    EXPECT_TRUE(settings.boolSettings.at(BoolSetting::InvertMouseY));
}

// The HUD's own font at the HUD's size, from the build's asset folder.
const FontAtlas& HudFont()
{
    // Baked at the first call and shared by the layout tests. If baking fails, the failure is
    // recorded and an empty atlas is returned, so callers still get a valid reference.
    static const FontAtlas atlas = [] {
        std::string error;
        auto baked = FontAtlas::Bake(std::string(QUORAX_BINARY_DIR) + "/assets/fonts/DejaVuSans.ttf", 20.0f, error);
        EXPECT_TRUE(baked.has_value()) << error;
        return baked.value_or(FontAtlas{});
    }();
    return atlas;
}

TEST(MenuLayoutTest, EveryPageFitsTheSmallestWindowAndItsItemsCanBeHit)
{
    const FontAtlas& font = HudFont();
    Settings settings = DefaultSettings();
    Menu menu;
    // The longest page of bests there can be: more seeds than it lists, and more
    // games than it shows.
    std::vector<oru::quor::Game::HistoryEntry> history;
    for (std::uint32_t i = 0; i < 40; ++i) {
        // Ten-digit seeds make the widest lines, and 4000000000 + 39 still fits in 32 bits.
        history.push_back({"2026-12-17 22:31:05", 4000000000u + i, 10, 12, 20, 7, 7, true, 123.456});
    }
    // The games listed last carry the reset mark, the longest line of all.
    for (std::size_t i = 30; i < history.size(); ++i) {
        history[i].countersReset = true;
    }
    menu.bestLines = PersonalBestLines(history);
    // Proves the page is at its fullest: two headings, both lists at their limit, and one further
    // line that the short histories in the PersonalBests test do not produce.
    ASSERT_EQ(menu.bestLines.size(), 2 + bestSeedRows + 1 + lastGameRows);
    // Resume stands for the main page; it is not chosen below, as that would close the menu.
    for (const std::string page : {"Resume", "Play a seed", "Settings", "Personal bests", "Controls"}) {
        for (const auto& [width, height] : {std::pair{900, 560}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
            SCOPED_TRACE(page + " " + std::to_string(width) + "x" + std::to_string(height));
            menu.Open();
            if (page != "Resume") {
                Choose(menu, settings, page);
            }
            // Laid out again for each window size, since the boxes are in that window's pixels.
            const MenuPicture laid = LayOutMenu(menu, settings, font, width, height);
            const std::size_t count = menu.Items(settings).size();
            ASSERT_EQ(laid.items.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                const MenuItemBox& box = laid.items[i];
                EXPECT_GE(box.x0, 0.0f);
                EXPECT_LE(box.x1, static_cast<float>(width));
                EXPECT_GE(box.y0, 0.0f);
                EXPECT_LE(box.y1, static_cast<float>(height)) << "item " << i << " is off the window";
                // The centre of a box must lead back to the same item, which ties what is drawn to
                // what a click selects.
                const auto hit = HitMenu(laid, (box.x0 + box.x1) * 0.5, (box.y0 + box.y1) * 0.5);
                // Fatal, because the next line reads the hit.
                ASSERT_TRUE(hit.has_value());
                EXPECT_EQ(hit->item, i);
                if (i > 0) {
                    // y grows downwards, so an item may start where the one above ends but not
                    // before.
                    EXPECT_GE(box.y0, laid.items[i - 1].y1) << "items overlap";
                }
            }
            // The window's corner belongs to no item, so a click there must select nothing.
            EXPECT_FALSE(HitMenu(laid, 1.0, 1.0).has_value());
            for (const TextLine& line : laid.picture.lines) {
                EXPECT_GE(line.x, 0.0f) << line.text;
                // Measured on the text itself, because lines such as the list of bests belong to
                // no item box and the checks above would miss them.
                EXPECT_LE(line.x + font.TextWidth(line.text), static_cast<float>(width)) << line.text;
            }
        }
    }
}

// The fraction checked here is what Menu's Click and Drag take, so 0.5 in the middle of the track
// is what turns into a field of view of 75.
TEST(MenuLayoutTest, SliderTrackReadsAsAFraction)
{
    const FontAtlas& font = HudFont();
    Settings settings = DefaultSettings();
    Menu menu;
    menu.Open();
    Choose(menu, settings, "Settings");
    const MenuPicture laid = LayOutMenu(menu, settings, font, 1280, 720);
    const std::size_t fov = IndexOf(menu, settings, "Field of view");
    const MenuItemBox& box = laid.items[fov];
    ASSERT_TRUE(box.slider);
    // The middle of the row's height, so the points below differ only in x.
    const double y = (box.y0 + box.y1) * 0.5;
    EXPECT_DOUBLE_EQ(*HitMenu(laid, box.trackX0, y)->trackFraction, 0.0);
    EXPECT_DOUBLE_EQ(*HitMenu(laid, (box.trackX0 + box.trackX1) * 0.5, y)->trackFraction, 0.5);
    EXPECT_DOUBLE_EQ(*HitMenu(laid, box.trackX1, y)->trackFraction, 1.0);
    // On the label, far left of the track: the slider, but not its track.
    EXPECT_FALSE(HitMenu(laid, box.x0 + 2.0, y)->trackFraction.has_value());
    const std::size_t invert = IndexOf(menu, settings, "Invert Y");
    EXPECT_FALSE(laid.items[invert].slider);
}

TEST(PersonalBestsTest, BestPerSeedNewestSeedsFirstThenTheLastGames)
{
    using oru::quor::Game::HistoryEntry;
    // A completed game hits 7 of 7 targets and an unfinished one 3 of 7, which shows up as 7/7 and
    // 3/7 in the lines.
    const auto game = [](const char* when, std::uint32_t seed, bool completed, double seconds) {
        return HistoryEntry{when, seed, 10, 5, 9, completed ? 7u : 3u, 7, completed, seconds};
    };
    // An empty history keeps both headings, with a placeholder under each.
    EXPECT_EQ(PersonalBestLines({}), (std::vector<std::string>{"Best completed time per seed",
                                                               "  none yet: finish a game with every target hit",
                                                               "Last games", "  none yet"}));
    // Seed 7 has three completed games, and 45.5 is the fastest. Its newest, on the 4th, is later
    // than seed 9's on the 2nd, so seed 7 comes first. Seed 3 was never completed: it has no best
    // but still appears among the last games.
    const std::vector<HistoryEntry> history{
        game("2026-12-01 10:00:00", 7, true, 50.0),  game("2026-12-02 10:00:00", 9, true, 40.0),
        game("2026-12-03 10:00:00", 7, true, 45.5),  game("2026-12-04 10:00:00", 7, true, 60.0),
        game("2026-12-05 10:00:00", 3, false, 10.0),
    };
    EXPECT_EQ(PersonalBestLines(history), (std::vector<std::string>{
                                              "Best completed time per seed",
                                              "  seed 7\t45.500 s",
                                              "  seed 9\t40.000 s",
                                              "Last games",
                                              "  2026-12-05 10:00\tseed 3  10.000 s  3/7",
                                              "  2026-12-04 10:00\tseed 7  60.000 s  7/7  completed",
                                              "  2026-12-03 10:00\tseed 7  45.500 s  7/7  completed",
                                              "  2026-12-02 10:00\tseed 9  40.000 s  7/7  completed",
                                              "  2026-12-01 10:00\tseed 7  50.000 s  7/7  completed",
                                          }));

    // A game F2 reset is listed with its mark and is no best, however fast.
    HistoryEntry reset = game("2026-12-06 10:00:00", 9, true, 20.0);
    reset.countersReset = true;
    std::vector<HistoryEntry> withReset = history;
    withReset.push_back(reset);
    const std::vector<std::string> lines = PersonalBestLines(withReset);
    // Index 0 is the heading, so seed 9 is still the second seed: the reset game neither replaces
    // 40 s with its 20 s nor moves its seed to the top, though it is the newest game.
    EXPECT_EQ(lines[2], "  seed 9\t40.000 s");
    // Two headings and two seeds come before it, so index 4 is the top of the last games, where
    // the newest one goes.
    EXPECT_EQ(lines[4], "  2026-12-06 10:00\tseed 9  20.000 s  7/7  completed  F2 reset");
}

// "Tab: menu" shows for the first seconds of every level, and behind the open
// menu the HUD keeps only its corners.
TEST(MenuLayoutTest, HintForTheFirstSecondsAndOnlyCornersBehindTheMenu)
{
    const FontAtlas& font = HudFont();
    // Lays the HUD out afresh at each call, so it shows the state as it is at that moment.
    const auto texts = [&font](const HudState& state) {
        std::vector<std::string> found;
        for (const TextLine& line : LayOutHud(state, font, 1280, 720).lines) {
            found.push_back(line.text);
        }
        return found;
    };
    const auto has = [](const std::vector<std::string>& all, const std::string& text) {
        // Compares whole lines, so a text that is merely part of a longer line does not count.
        return std::find(all.begin(), all.end(), text) != all.end();
    };
    const std::string instruction = "Shoot the targets, then reach the goal room";
    HudState state;
    // The level's first update is at 100 s, and the hint's time runs from there rather than from
    // zero.
    state.Update({}, 7, 100.0, 0.016);
    EXPECT_TRUE(has(texts(state), "Tab: menu"));
    // What to do shows with it, one line above it in the same plate, and leaves
    // the message line to the game's events.
    const HudPicture first = LayOutHud(state, font, 1280, 720);
    ASSERT_TRUE(has(texts(state), instruction));
    // Reads the found line without checking for the end, so the text must be in first; the checks
    // above look for both.
    const auto line = [&first](const std::string& text) {
        return *std::find_if(first.lines.begin(), first.lines.end(),
                             [&text](const TextLine& l) { return l.text == text; });
    };
    // y grows downwards, so the hint lies one line height below the instruction, give or take half
    // a pixel.
    EXPECT_NEAR(line("Tab: menu").y - line(instruction).y, font.lineHeight, 0.5f);
    // Below 480 of 720 pixels, that is in the bottom third of the window.
    EXPECT_GT(line(instruction).y, 720.0f * 2.0f / 3.0f);
    // The start message must appear while the instruction is still up, so neither may take the
    // other's place.
    state.OnGameStarted();
    EXPECT_TRUE(has(texts(state), instruction));
    EXPECT_TRUE(has(texts(state), "Here you go!"));
    state.Update({}, 7, 100.0 + HudState::hintSeconds + 0.1, 0.016);
    EXPECT_FALSE(has(texts(state), "Tab: menu"));
    EXPECT_FALSE(has(texts(state), instruction));
    state.OnNewLevel(8);
    // The new level's first update is at 200 s and starts the hint's time again, although the
    // first level's hint had run out.
    state.Update({}, 8, 200.0, 0.016);
    EXPECT_TRUE(has(texts(state), "Tab: menu")) << "every level shows it again";
    EXPECT_TRUE(has(texts(state), instruction)) << "every game says it again";
    GameFigures finished;
    finished.finished = true;
    // Just one second after that update, so the instruction goes because the game is finished.
    state.Update(finished, 8, 201.0, 0.016);
    EXPECT_FALSE(has(texts(state), instruction)) << "a finished game has nothing left to do";
    // Puts back a game that is not finished, so what is absent below is absent because of the menu
    // and not because of the finish.
    state.Update({}, 8, 202.0, 0.016);

    // Gives the HUD a current message, without which its absence behind the menu would prove
    // nothing.
    state.Say("Clear Hits / Reset Game Stats");
    state.behindMenu = true;
    const std::vector<std::string> behind = texts(state);
    EXPECT_TRUE(has(behind, "Time"));
    EXPECT_TRUE(has(behind, "Seed"));
    EXPECT_FALSE(has(behind, "Tab: menu"));
    EXPECT_FALSE(has(behind, instruction));
    EXPECT_FALSE(has(behind, "Clear Hits / Reset Game Stats"));
}

} // namespace
