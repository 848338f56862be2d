#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// The view the player starts with never jumps: whatever the pointer does while
// the window appears and takes the focus, and whenever the cursor is captured
// again (the menu closed, Alt+Enter), the first movement only sets the mouse's
// reference. A race: it is tried over several starts, each on an X server of
// its own so every start finds the pointer where a fresh session has it.

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Testing;

// Starts run one after the other, about 20 s each on the shared machine in a
// Release build and longer under the sanitizers: five in the suite, and as many
// as QUORAX_FIRST_VIEW_STARTS says when a longer loop is wanted (20 as a person
// would try). With the pointer moving while the game loads, the view jumped at
// every start before the cursor was captured at the focus.
int Starts()
{
    const char* wanted = std::getenv("QUORAX_FIRST_VIEW_STARTS");
    const int count = wanted != nullptr ? std::atoi(wanted) : 0;
    return count > 0 ? count : 5;
}

// An X server of 1920x1080 for the game of one start, used as DISPLAY until it
// goes (then the test's own display again).
class OwnDisplay {
  public:
    explicit OwnDisplay(const fs::path& folder) : previous(std::getenv("DISPLAY"))
    {
        const fs::path number = folder / "display.txt";
        const fs::path pid = folder / "xvfb.pid";
        fs::remove(number);
        const std::string command = "Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>'" +
                                    number.string() + "' >/dev/null 2>&1 & echo $! >'" + pid.string() + "'";
        if (std::system(command.c_str()) != 0) {
            return;
        }
        for (int tries = 0; tries < 100 && ReadFile(number).find('\n') == std::string::npos; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const std::string display = ReadFile(number);
        const std::string serverPid = ReadFile(pid);
        server = serverPid.empty() ? 0 : std::stoi(serverPid);
        if (display.find('\n') != std::string::npos) {
            name = ":" + display.substr(0, display.find('\n'));
            setenv("DISPLAY", name.c_str(), 1);
        }
    }
    ~OwnDisplay()
    {
        if (server > 0) {
            kill(server, SIGTERM);
        }
        if (!previous.empty()) {
            setenv("DISPLAY", previous.c_str(), 1);
        }
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    const std::string& Name() const { return name; }

  private:
    std::string previous;
    std::string name;
    int server = 0;
};

TEST_F(GameProcess, TheFirstViewFacesTheDoorAtEveryStartAndAfterEveryCapture)
{
    // Seed 1's start room has its door on its -z side: the camera faces yaw 270,
    // at the start pitch of 1.
    WriteFile(folder / "settings.cfg", "rng_mode 1\nrng_seed 1\n");
    // As a player's session: the window appears under the pointer, then takes
    // the focus as a window manager gives it; a 1-pixel move, F6. Then the menu,
    // the pointer moved over it, closed; a 1-pixel move and F6. The first start
    // also goes fullscreen and back, each followed by the same. Last, 40 pixels
    // turn the view by 3 degrees, so the mouse still reaches the camera.
    const std::string firstView = R"sh(
report() { n=$(grep -c "Camera Parameters" quorax.log); xdotool windowfocus "$wid" key F6
  waitfor quorax.log "Camera Parameters" $((n + 1)); }
nudge() { xdotool mousemove_relative -- "$1" 0; sleep 0.5; }
xdotool windowfocus "$wid"
nudge 1
report
xdotool windowfocus "$wid" key Tab
waitfor quorax.log "Menu opened" 1
xdotool mousemove_relative -- 200 100; sleep 0.5
xdotool windowfocus "$wid" key Tab
waitfor quorax.log "Menu closed" 1
nudge 1
report
)sh";
    const std::string fullscreen = R"sh(
xdotool windowfocus "$wid" key alt+Return; sleep 1
nudge 1
report
xdotool windowfocus "$wid" key alt+Return; sleep 1
nudge 1
report
)sh";
    const std::string turn = R"sh(
nudge 40
report
)sh";
    const int starts = Starts();
    for (int start = 0; start < starts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        const OwnDisplay display(folder);
        ASSERT_FALSE(display.Name().empty()) << "no X server of its own";
        // The window opens in the screen's top-left corner (no window manager):
        // the pointer waits inside it, off its centre, and moves as soon as the
        // window shows, while the game still loads. Before the cursor was
        // captured only at the focus, that showed the jump at every start here.
        ASSERT_EQ(std::system("xdotool mousemove 960 540"), 0);
        ASSERT_EQ(std::system("timeout 60 sh -c 'until xdotool search --onlyvisible --name QUORAX; do sleep 0.05; "
                              "done; xdotool mousemove 1000 560' >/dev/null 2>&1 &"),
                  0);
        const bool first = start == 0;
        const std::string actions = firstView + (first ? fullscreen : "") + turn;
        ASSERT_EQ(Run(true, actions, "", first ? 6 : 2), 0) << ReadFile(folder / "stdout.txt");

        const std::string log = ReadFile(folder / "quorax.log");
        const std::vector<std::string> yaws = Captures(log, "Camera Parameters: .* Yaw: (-?[0-9.]+) Pitch");
        const std::vector<std::string> pitches = Captures(log, "Camera Parameters: .* Pitch: (-?[0-9.]+) FOV");
        const std::vector<std::string> after =
            first ? std::vector<std::string>{"the first view", "the menu", "fullscreen", "windowed again"}
                  : std::vector<std::string>{"the first view", "the menu"};
        ASSERT_EQ(yaws.size(), after.size() + 1) << log;
        ASSERT_EQ(pitches.size(), after.size() + 1) << log;
        // A 1-pixel move turns 0.075 degrees, or nothing when it only set the reference.
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_NEAR(std::stod(yaws[i]), 270.0, 0.3) << after[i] << "\n" << log;
            EXPECT_NEAR(std::stod(pitches[i]), 1.0, 0.1) << after[i] << "\n" << log;
        }
        EXPECT_NEAR(std::stod(yaws.back()) - std::stod(yaws[after.size() - 1]), 3.0, 0.1) << log;
        if (HasFailure()) {
            break;
        }
    }
}

} // namespace
