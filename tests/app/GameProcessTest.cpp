#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

// The real game as a process under the test's X display: start-up, frames, Escape,
// and a start-up that cannot open its window. Broken assets have their own table.

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Testing;

TEST_F(GameProcess, RunsFramesAndEndsOnEscapeWithTheWholeLog)
{
    PaintSkyFaces();
    ASSERT_EQ(Run(true), 0) << ReadFile(folder / "stdout.txt");

    const std::string log = ReadFile(folder / "quorax.log");
    // The start-up entries in their order; once the first frame is shown, each
    // start-up step with its time.
    ExpectLoggedInOrder(log, {" OpenGL Renderer default constructor",
                              " QUORAX v2 m0.22.4 ",
                              " main()",
                              " OpenGL Renderer Initialize",
                              " OpenGL Renderer Init GLFW",
                              " OpenGL Renderer Init Glew",
                              " OpenGL Renderer Configure Global OpenGL states",
                              " OpenGL Renderer Init Shaders",
                              " OpenGL Renderer Create Geometry",
                              " Create Room Geometry",
                              " OpenGL Renderer Create Debug Geometry",
                              " Init Debug Light",
                              " OpenGL Renderer Create Screen Quad",
                              " OpenGL Renderer Create Framebuffer for Screen",
                              " OpenGL Renderer Create Skybox",
                              " OpenGL Renderer Init Camera",
                              " OpenGL Details",
                              "\tGL_VENDOR: ",
                              "\tGL_VERSION: ",
                              "\tGL_RENDERER: ",
                              "\tGL_SHADING_LANGUAGE_VERSION: ",
                              " OpenGL Renderer Render()",
                              " Start-up step window and context: ",
                              " Start-up step font: ",
                              " Start-up step level: ",
                              " Start-up step collision world: ",
                              " Start-up step screen target, sky and camera: ",
                              " Start-up step warm-up: ",
                              " Start-up step sounds: ",
                              " Start-up step first frame: ",
                              " Start-up to first frame: ",
                              " Ending Rendering",
                              " OpenGL Renderer destructor"});
    // The window carries the banner, which is the log's second entry.
    const std::string title = ReadFile(folder / "title.txt");
    ASSERT_EQ(title.rfind("QUORAX v2 m0.22.4 ", 0), 0u) << title;
    const std::size_t secondLine = log.find('\n') + 1;
    EXPECT_EQ(log.substr(secondLine + 24, title.size()), title) << log.substr(0, 200);
    const std::string lastLine = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_NE(lastLine.find(" OpenGL Renderer destructor\n"), std::string::npos) << "not the last entry: " << lastLine;
    if (fs::exists(folder / "assets/models/debuglight/debuglight.obj")) {
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    }
    EXPECT_NE(ReadFile(folder / "settings.cfg").find("scr_width 1280\n"), std::string::npos)
        << "a normal end writes the settings";

    // The picture: the start room all around, closed, so no sky shows anywhere
    // (each sky face is one pure colour), and the red crosshair at the centre.
    const Picture shot = Screenshot();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    const std::vector<std::array<int, 3>> skyColours{
        {0, 0, 255}, {0, 255, 0}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    int skyPixels = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            skyPixels += std::count(skyColours.begin(), skyColours.end(), shot.At(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(skyPixels, 0);
    EXPECT_EQ(shot.At(640, 360), (std::array<int, 3>{255, 0, 0})) << "centre dot";
    EXPECT_EQ(shot.At(640, 360 - 9), (std::array<int, 3>{255, 0, 0})) << "upper arm";
    EXPECT_EQ(shot.At(640 + 9, 360), (std::array<int, 3>{255, 0, 0})) << "right arm";
    EXPECT_NE(shot.At(640 + 20, 360), (std::array<int, 3>{255, 0, 0})) << "arms end";
}

TEST_F(GameProcess, StatisticsKeysShotBeforeTheStartAndRegeneration)
{
    // Frames are slow under sanitizers, so each key waits for what it causes.
    const std::string actions = R"sh(
xdotool windowfocus "$wid" key F3
waitfor stdout.txt "^Game Stats " 1
xdotool windowfocus "$wid" click 1
waitfor quorax.log " Ray Cast$" 1
xdotool windowfocus "$wid" key F3
waitfor stdout.txt "^Game Stats " 2
xdotool windowfocus "$wid" key F5
waitfor quorax.log "RNG Seed used: " 2
waitfor quorax.log " OpenGL Renderer Init Camera$" 2
)sh";
    ASSERT_EQ(Run(true, actions), 0) << ReadFile(folder / "stdout.txt");

    // Before the start a shot is counted but hits nothing, and no time has run.
    const std::string out = ReadFile(folder / "stdout.txt");
    const std::string log = ReadFile(folder / "quorax.log");
    const std::string report =
        "Hit Ration: (\\d+/\\d+) Target Completion Ratio: 0/[1-9]\\d* Completed: no Time: 0\\.000000";
    // Each a whole line, on standard output and, without date and time, in the log.
    const std::string line = "(?:^|\\n)Game Stats " + report + "(?=\\n)";
    EXPECT_EQ(Captures(out, line), (std::vector<std::string>{"0/0", "0/1"})) << out;
    EXPECT_EQ(Captures(log, line), (std::vector<std::string>{"0/0", "0/1"})) << log;
    EXPECT_EQ(out.find("Here you go!"), std::string::npos);
    EXPECT_EQ(log.find("Raycast Hit"), std::string::npos);

    // F5 built a second level and logged its seed, which the saved settings hold.
    ExpectLoggedInOrder(log,
                        {"\nRecreating Geometry\n", " OpenGL Renderer Recreate Geometry\n",
                         " CleanUp of ReactPhysics3D related stuff\n", " OpenGL Renderer Create Geometry\n",
                         " Init ReactPhysics 3D Engine\n", " OpenGL Renderer Init Camera\n", " Ending Rendering\n"});
    const std::vector<std::string> seeds = Captures(log, " RNG Seed used: (\\d+)\\n");
    ASSERT_EQ(seeds.size(), 2u) << log;
    EXPECT_NE(ReadFile(folder / "settings.cfg").find("rng_seed " + seeds.back() + "\n"), std::string::npos)
        << ReadFile(folder / "settings.cfg");
}

TEST_F(GameProcess, FirstViewFacesTheDoorWhereverThePointerWaitsAndAfterRegeneration)
{
    // Seed 1's start room has its door on its -z side: the camera starts one unit
    // towards +z from the room's centre, facing yaw 270, at the start pitch of 1.
    WriteFile(folder / "settings.cfg", "rng_mode 1\nrng_seed 1\n");
    // The window opens in the screen's top-left corner (there is no window
    // manager); the pointer waits inside its area, at three quarters of its width
    // and height, before the game starts.
    ASSERT_EQ(std::system("xdotool mousemove 960 540"), 0);
    // Each report waits for the one before. The cursor moves by 40 to the right
    // before the second report and after the third, which follows F5.
    const std::string actions = R"sh(
report() { n=$(grep -c "Camera Parameters" quorax.log); xdotool windowfocus "$wid" key F6
  waitfor quorax.log "Camera Parameters" $((n + 1)); }
# The first cursor event after the start and after F5 only takes the reference point.
move() { xdotool windowfocus "$wid" mousemove_relative -- 1 0; sleep 1
  xdotool windowfocus "$wid" mousemove_relative -- 40 0; sleep 1; }
report
move
report
xdotool windowfocus "$wid" key F5
waitfor quorax.log " OpenGL Renderer Init Camera$" 2
report
move
report
)sh";
    // Four reports through one waitfor line, and four moves of two seconds each.
    const int uncountedWaits = 3 * waitforSeconds + 4 * 2;
    ASSERT_EQ(Run(true, actions, "", uncountedWaits), 0) << ReadFile(folder / "stdout.txt");

    const std::string log = ReadFile(folder / "quorax.log");
    const std::vector<std::string> reports =
        Captures(log, "Camera Parameters: PosX: (-?[0-9.]+ PosY: -?[0-9.]+ PosZ: -?[0-9.]+) UpX");
    const std::vector<std::string> yaws = Captures(log, "Camera Parameters: .* Yaw: (-?[0-9.]+) Pitch");
    const std::vector<std::string> pitches = Captures(log, "Camera Parameters: .* Pitch: (-?[0-9.]+) FOV");
    const std::string place = "152.500000 PosY: 0.000000 PosZ: 30.500000";
    EXPECT_EQ(reports, (std::vector<std::string>(4, place)));
    EXPECT_EQ(pitches, (std::vector<std::string>(4, "1.000000"))) << log;
    // 40 to the right turns the view by 3 degrees (0.075 each); the one before it
    // is either only the reference or 0.075 degrees more.
    const double expectedYaws[] = {270.0, 273.0, 270.0, 273.0};
    ASSERT_EQ(yaws.size(), 4u) << log;
    for (std::size_t i = 0; i < yaws.size(); ++i) {
        EXPECT_NEAR(std::stod(yaws[i]), expectedYaws[i], 0.1) << "report " << i << "\n" << log;
    }
}

// Sizes no window can have are refused when the settings are read: the game
// opens its window at the default size and ends normally.
TEST_F(GameProcess, WindowSizesOutOfRangeKeepTheDefault)
{
    for (const char* width : {"0", "2147483648", "1111111111"}) {
        SCOPED_TRACE(width);
        WriteFile(folder / "settings.cfg", std::string("scr_width ") + width + "\n");
        ASSERT_EQ(Run(true), 0) << ReadFile(folder / "stdout.txt");
        EXPECT_NE(
            ReadFile(folder / "stdout.txt")
                .find(std::string("ERROR: invalid value for setting key: scr_width: \"") + width + "\" is outside"),
            std::string::npos);
        EXPECT_EQ(Screenshot().width, 1280);
        EXPECT_NE(ReadFile(folder / "settings.cfg").find("scr_width 1280\n"), std::string::npos);
    }
}

// Without its asset folder the game ends its start-up with one message that
// names the folder, not one for every shader, model and image it misses.
TEST_F(GameProcess, AMissingAssetFolderIsNamedOnceAndEndsTheStartUp)
{
    std::filesystem::remove_all(folder / "assets");
    // Without assets beside it the game counts as installed: its files go to HOME.
    const char* home = std::getenv("HOME");
    const std::string kept = home != nullptr ? home : "";
    setenv("HOME", folder.c_str(), 1);
    const int exitCode = Run(false);
    if (home != nullptr) {
        setenv("HOME", kept.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    EXPECT_EQ(exitCode, 1);
    const std::string out = ReadFile(folder / "stdout.txt");
    EXPECT_EQ(Occurrences(out, "ERROR"), 1) << out;
    EXPECT_NE(out.find("ERROR: no asset folder at " + (folder / "assets").string() + ": "), std::string::npos) << out;
}

// A window asked larger than the screen (1600x1000 under the tests' Xvfb)
// opens at the screen's size, says so once, and that size is what is saved:
// the next start is not as slow.
TEST_F(GameProcess, AWindowLargerThanTheScreenOpensAtTheScreensSize)
{
    WriteFile(folder / "settings.cfg", "scr_width 16384\nscr_height 16384\n");
    ASSERT_EQ(Run(true), 0) << ReadFile(folder / "stdout.txt");
    const std::string out = ReadFile(folder / "stdout.txt");
    EXPECT_EQ(Occurrences(out, "WARNING: a window of 16384x16384 pixels is larger than the screen's 1600x1000; it "
                               "opens at 1600x1000\n"),
              1)
        << out;
    const Picture shot = Screenshot();
    EXPECT_LE(shot.width, 1600);
    EXPECT_LE(shot.height, 1000);
    const std::string saved = ReadFile(folder / "settings.cfg");
    EXPECT_NE(saved.find("scr_width 1600\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("scr_height 1000\n"), std::string::npos) << saved;
}

// A window made larger, and then fullscreen, shows the scene over all of it with
// the crosshair at its centre; back from fullscreen, a normal end saves the
// window's size.
TEST_F(GameProcess, AResizedOrFullscreenWindowIsFilledAndTheWindowSizeIsSaved)
{
    // Then Alt+Enter: fullscreen on the Xvfb screen, and back to the window.
    const std::string actions = R"sh(
xdotool windowsize "$wid" 1500 900
sleep 3
xdotool windowfocus "$wid" key F6
waitfor quorax.log "Camera Parameters" 1
sleep 1
import -window "$wid" shot.png
xdotool windowfocus "$wid" key alt+Return
sleep 4
xdotool windowfocus "$wid" key F6
waitfor quorax.log "Camera Parameters" 2
sleep 1
import -window root fullscreen.png
xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ' > fullscreen-size.txt
xdotool windowfocus "$wid" key alt+Return
sleep 4
xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ' > window-size.txt
)sh";
    ASSERT_EQ(Run(true, actions, "", 25), 0) << ReadFile(folder / "stdout.txt");
    EXPECT_EQ(ReadFile(folder / "fullscreen-size.txt"), "WIDTH=1600 HEIGHT=1000 ") << "the test's screen is 1600x1000";
    EXPECT_EQ(ReadFile(folder / "window-size.txt"), "WIDTH=1500 HEIGHT=900 ");
    const Picture picture = Screenshot();
    ASSERT_EQ(picture.width, 1500);
    ASSERT_EQ(picture.height, 900);
    // The present pass clears the window to white before it puts the picture on
    // it: a white patch is window the picture does not cover (the HUD's text is
    // white too, but in strokes thinner than a patch).
    const auto whitePatches = [](const Picture& shown) {
        constexpr int patch = 6;
        int count = 0;
        for (int top = 0; top + patch <= shown.height; top += patch) {
            for (int left = 0; left + patch <= shown.width; left += patch) {
                bool white = true;
                for (int y = top; y < top + patch && white; ++y) {
                    for (int x = left; x < left + patch && white; ++x) {
                        const auto pixel = shown.At(x, y);
                        white = pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
                    }
                }
                count += white ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(whitePatches(picture), 0);
    std::filesystem::rename(folder / "fullscreen.png", folder / "shot.png");
    const Picture fullscreen = Screenshot();
    EXPECT_EQ(fullscreen.width, 1600);
    EXPECT_EQ(whitePatches(fullscreen), 0) << "the fullscreen window is filled";
    // The crosshair's red arms meet at the new centre.
    for (const auto& [x, y] :
         {std::pair{750 + 6, 450}, std::pair{750 - 6, 450}, std::pair{750, 450 + 6}, std::pair{750, 450 - 6}}) {
        const auto pixel = picture.At(x, y);
        EXPECT_GT(pixel[0], 150) << x << "," << y;
        EXPECT_LT(pixel[1], 80) << x << "," << y;
    }
    const std::string saved = ReadFile(folder / "settings.cfg");
    EXPECT_NE(saved.find("scr_width 1500\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("scr_height 900\n"), std::string::npos) << saved;
}

// A driver that offers no OpenGL 3.3 core context: the window cannot be made,
// start-up ends with its message and leaves the settings alone.
TEST_F(GameProcess, NoOpenGL33CannotOpenAWindow)
{
    const std::string settings = "scr_width 640\n";
    WriteFile(folder / "settings.cfg", settings);

    EXPECT_EQ(Run(false, "", "env MESA_GL_VERSION_OVERRIDE=3.0"), 1);
    EXPECT_NE(ReadFile(folder / "stdout.txt").find("ERROR: failed to create GLFW window\n"), std::string::npos);
    const std::string log = ReadFile(folder / "quorax.log");
    ExpectLoggedInOrder(log, {" OpenGL Renderer Init GLFW", " ERROR: failed to create GLFW window"});
    EXPECT_EQ(log.find("Init Glew"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "settings.cfg"), settings);
}

} // namespace
