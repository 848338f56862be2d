#include "support/GameProcess.h"
#include "support/Ocr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

// The player's menu in the real game: Tab opens it over the picture, the game's
// clock stands still while it is open, and a setting changed with the keyboard
// is saved at once and takes effect.

namespace {

using namespace oru::quor::Testing;

TEST_F(GameProcess, MenuPausesTheClockAndSavesAKeyboardSettingAtOnce)
{
    // Seed 1's start room has its door on its -z side, straight ahead.
    WriteFile(folder / "settings.cfg", "rng_mode 1\nrng_seed 1\n");
    // Walks through the door until the game starts. F3 and Tab go in one
    // command, so almost no play time lies between the report and the pause;
    // the same on the way back. In the menu: Settings (fourth item), one step
    // right on the mouse sensitivity, and the file is read while the game runs.
    // After the menu, the first movement only sets the reference and 100
    // pixels more turn the view by the new sensitivity.
    const std::string actions = R"sh(
report() { n=$(grep -c "Camera Parameters" quorax.log); xdotool windowfocus "$wid" key F6
  waitfor quorax.log "Camera Parameters" $((n + 1)); }
xdotool windowfocus "$wid" keydown w
waitfor stdout.txt "^Here you go!" 1
xdotool windowfocus "$wid" keyup w
xdotool windowfocus "$wid" key F3 Tab
waitfor quorax.log "Menu opened" 1
sleep 1
import -window "$wid" menu.png
sleep 3
xdotool windowfocus "$wid" key Tab F3
waitfor quorax.log "Menu closed" 1
waitfor stdout.txt "^Game Stats " 2
xdotool windowfocus "$wid" key Tab
waitfor quorax.log "Menu opened" 2
xdotool windowfocus "$wid" key Down Down Down Return
sleep 1
import -window "$wid" settings.png
xdotool windowfocus "$wid" key Right
waitfor settings.cfg "^inp_sensitivity 0.08$" 1
cp settings.cfg settings-while-running.cfg
xdotool windowfocus "$wid" mousemove_relative -- 200 100
sleep 1
xdotool windowfocus "$wid" key Escape Escape
waitfor quorax.log "Menu closed" 2
report
xdotool windowfocus "$wid" mousemove_relative -- 1 0; sleep 1
report
xdotool windowfocus "$wid" mousemove_relative -- 100 0; sleep 1
report
)sh";
    const int uncountedWaits = 3 * waitforSeconds + 10;
    ASSERT_EQ(Run(true, actions, "", uncountedWaits), 0) << ReadFile(folder / "stdout.txt");

    const std::string out = ReadFile(folder / "stdout.txt");
    const std::string log = ReadFile(folder / "quorax.log");

    // About four seconds in the menu; the reports differ by the few frames between
    // a key and the next.
    const std::vector<std::string> times = Captures(out, "Game Stats [^\\n]* Time: ([0-9.]+)");
    ASSERT_EQ(times.size(), 2u) << out;
    EXPECT_GT(std::stod(times[0]), 0.0);
    EXPECT_LT(std::stod(times[1]) - std::stod(times[0]), 0.5) << out;
    EXPECT_GE(std::stod(times[1]), std::stod(times[0]));

    // The menu's items, read off the picture.
    const std::string menuText = Ocr(folder / "menu.png");
    for (const std::string item :
         {"Paused", "Resume", "New level", "Play a seed", "Settings", "Personal bests", "Controls", "Quit"}) {
        EXPECT_TRUE(ReadsNearly(menuText, item)) << item << " in:\n" << menuText;
    }
    const std::string settingsText = Ocr(folder / "settings.png");
    for (const std::string item : {"Mouse sensitivity", "Field of view", "Brightness", "Volume", "Crosshair colour"}) {
        EXPECT_TRUE(ReadsNearly(settingsText, item)) << item << " in:\n" << settingsText;
    }

    // Saved while the game ran, and in force after the menu: the pointer moved in
    // the menu and the capture's own jump turned nothing, 100 pixels turn 8 degrees.
    EXPECT_NE(ReadFile(folder / "settings-while-running.cfg").find("inp_sensitivity 0.08\n"), std::string::npos);
    const std::vector<std::string> yaws = Captures(log, "Camera Parameters: .* Yaw: (-?[0-9.]+) Pitch");
    ASSERT_EQ(yaws.size(), 3u) << log;
    EXPECT_NEAR(std::stod(yaws[1]), std::stod(yaws[0]), 0.1) << log;
    EXPECT_NEAR(std::stod(yaws[2]) - std::stod(yaws[1]), 8.0, 0.2) << log;
    ExpectLoggedInOrder(log, {"Menu opened", "Menu closed", "Menu opened", "Menu closed", " Ending Rendering\n"});
}

} // namespace

namespace {

TEST_F(GameProcess, LosingTheFocusPausesInTheMenuAndPlayASeedBuildsThatSeed)
{
    WriteFile(folder / "settings.cfg", "rng_mode 1\nrng_seed 1\n");
    // Into the game, F3; the focus goes to the screen's root window (as to
    // another program) and stays away four seconds; back, Tab closes the menu
    // the focus loss opened, F3. Then Play a seed (third item): 4242 typed, Enter.
    const std::string actions = R"sh(
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool windowfocus "$wid" keydown w
waitfor stdout.txt "^Here you go!" 1
xdotool windowfocus "$wid" keyup w
xdotool windowfocus "$wid" key F3
waitfor stdout.txt "^Game Stats " 1
xdotool windowfocus "$root"
waitfor quorax.log "Menu opened" 1
sleep 4
xdotool windowfocus "$wid" key Tab
waitfor quorax.log "Menu closed" 1
xdotool windowfocus "$wid" key F3
waitfor stdout.txt "^Game Stats " 2
xdotool windowfocus "$wid" key Tab
waitfor quorax.log "Menu opened" 2
xdotool windowfocus "$wid" key Down Down Return
xdotool windowfocus "$wid" type 4242
xdotool windowfocus "$wid" key Return
waitfor quorax.log "RNG Seed used: 4242$" 1
)sh";
    ASSERT_EQ(Run(true, actions, "", 4 + 10), 0) << ReadFile(folder / "stdout.txt");

    const std::string out = ReadFile(folder / "stdout.txt");
    const std::string log = ReadFile(folder / "quorax.log");
    // Four seconds away; the reports differ by the play between the keys and
    // the focus change, each at most a poll of the script's waits apart.
    const std::vector<std::string> times = Captures(out, "Game Stats [^\\n]* Time: ([0-9.]+)");
    ASSERT_EQ(times.size(), 2u) << out;
    EXPECT_LT(std::stod(times[1]) - std::stod(times[0]), 2.0) << out;
    ExpectLoggedInOrder(log, {"Menu opened", "Menu closed", "Menu opened", "Menu closed", "RNG Seed used: 4242\n",
                              " Ending Rendering\n"});
    // The seed is kept as any level's; how seeds are chosen is left as it was.
    const std::string settings = ReadFile(folder / "settings.cfg");
    EXPECT_NE(settings.find("rng_seed 4242\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("rng_mode 1\n"), std::string::npos) << settings;
}

} // namespace
