#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

// The real game as a process under the test's X display: start-up, frames, Escape,
// and the start-up failures that end it with exit code 1.

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Testing;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::array<int, 3> At(int x, int y) const
    {
        const std::size_t i = static_cast<std::size_t>((y * width + x) * 3);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

class GameProcess : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        folder = MakeTestFolder(fs::temp_directory_path(),
                                std::string("game-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const fs::path build(QUORAX_BINARY_DIR);
        fs::copy_file(build / "quorax", folder / "quorax");
        fs::copy(build / "assets", folder / "assets", fs::copy_options::recursive);
        // Sky faces of one pure colour each, whatever the asset set holds, so the
        // picture can be checked; pure channels survive the sRGB conversion.
        const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> faces{
            {"right", {0, 0, 255}},    {"left", {0, 255, 0}},    {"top", {255, 255, 0}},
            {"bottom", {0, 255, 255}}, {"front", {255, 0, 255}}, {"back", {255, 255, 255}}};
        for (const auto& [name, colour] : faces) {
            fs::remove(folder / "assets/textures/skybox" / (std::string(name) + ".jpg"));
            WritePng(folder / "assets/textures/skybox" / (std::string(name) + ".jpg"), 16, 16, 3,
                     Solid(16, 16, colour));
        }
    }
    void TearDown() override
    {
        if (!HasFailure()) {
            fs::remove_all(folder);
        }
    }

    // Starts the game in the test folder. With drive set, waits for its window and
    // first frames, takes a picture of the window, runs actions (shell lines that
    // may use $wid, the window) and presses Escape until it ends.
    int Run(bool drive, const std::string& actions = "")
    {
        const std::string script = R"sh(
cd ")sh" + folder.string() + R"sh(" || exit 97
# In sanitizer runs: Mesa's rasterizer keeps two small blocks per context past
# exit and unloads itself before the leak check, so no suppression can name it.
# Our own leaks are checked by the in-process tests, which keep the driver loaded.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ./quorax > stdout.txt 2>&1 &
pid=$!
if [ ")sh" + (drive ? "1" : "0") + R"sh(" = 1 ]; then
  wid=""
  for i in $(seq 1 600); do
    wid=$(xdotool search --pid $pid 2>/dev/null | head -n 1)
    [ -n "$wid" ] && grep -q "OpenGL Renderer Render()" quorax.log 2>/dev/null && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  # The first frame compiles every program on first use and can take many
  # seconds on a loaded machine: until it is presented the window stays black.
  for i in $(seq 1 120); do
    sleep 1
    [ -n "$wid" ] || break
    import -window "$wid" shot.png
    [ "$(convert shot.png -format '%[fx:mean>0.01]' info:)" = 1 ] && break
  done
  sleep 1
  [ -n "$wid" ] && import -window "$wid" shot.png && xdotool getwindowname "$wid" > title.txt
)sh" + actions + R"sh(
  for i in $(seq 1 40); do
    kill -0 $pid 2>/dev/null || break
    xdotool windowfocus "$wid" key Escape 2>/dev/null
    sleep 0.5
  done
fi
wait $pid
echo $? > exit.txt
)sh";
        WriteFile(folder / "run.sh", script);
        const int status = std::system(("timeout 180 sh " + (folder / "run.sh").string()).c_str());
        EXPECT_EQ(status, 0) << "the driver script timed out or failed";
        const std::string code = ReadFile(folder / "exit.txt");
        return code.empty() ? -1 : std::stoi(code);
    }

    Picture Screenshot() const
    {
        const fs::path raw = folder / "shot.rgb";
        std::system(("convert " + (folder / "shot.png").string() + " -depth 8 rgb:" + raw.string()).c_str());
        Picture picture;
        const std::string size = [&] {
            FILE* pipe = popen(("identify -format '%w %h' " + (folder / "shot.png").string()).c_str(), "r");
            char buffer[64] = {};
            if (pipe != nullptr) {
                fgets(buffer, sizeof buffer, pipe);
                pclose(pipe);
            }
            return std::string(buffer);
        }();
        std::istringstream(size) >> picture.width >> picture.height;
        const std::string bytes = ReadFile(raw);
        picture.rgb.assign(bytes.begin(), bytes.end());
        return picture;
    }

    fs::path folder;
};

// The entries appear in this order.
void ExpectLoggedInOrder(const std::string& log, const std::vector<std::string>& entries)
{
    std::size_t at = 0;
    for (const std::string& entry : entries) {
        const auto found = log.find(entry, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << entry << "\n" << log;
        at = found + entry.size();
    }
}

TEST_F(GameProcess, RunsFramesAndEndsOnEscapeWithTheWholeLog)
{
    ASSERT_EQ(Run(true), 0) << ReadFile(folder / "stdout.txt");

    const std::string log = ReadFile(folder / "quorax.log");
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

// Every match of a pattern's first group, in order.
std::vector<std::string> Captures(const std::string& text, const std::string& pattern)
{
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str());
    }
    return found;
}

TEST_F(GameProcess, StatisticsKeysShotBeforeTheStartAndRegeneration)
{
    // Frames are slow under sanitizers, so each key waits for what it causes.
    const std::string actions = R"sh(
waitfor() { for i in $(seq 1 300); do [ "$(grep -c "$2" "$1" 2>/dev/null)" -ge "$3" ] && return 0; sleep 0.2; done; }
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

TEST_F(GameProcess, MissingSkyFaceEndsStartUpWithoutSavingSettings)
{
    const std::string settings = "scr_width 1280\nrng_seed 77\n";
    WriteFile(folder / "settings.cfg", settings);
    const fs::path top = folder / "assets/textures/skybox/top.jpg";
    fs::remove(top);

    EXPECT_EQ(Run(false), 1);
    const std::string out = ReadFile(folder / "stdout.txt");
    EXPECT_NE(out.find("ERROR failed to load cubemap face: " + top.string() + "\nERROR failed to load cubemap\n"),
              std::string::npos)
        << out;
    const std::string log = ReadFile(folder / "quorax.log");
    ExpectLoggedInOrder(log, {" OpenGL Renderer Create Skybox", " ERROR failed to load cubemap face: " + top.string(),
                              " ERROR failed to load cubemap", " OpenGL Renderer destructor"});
    EXPECT_EQ(log.find("Init Camera"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "settings.cfg"), settings);
}

TEST_F(GameProcess, WidthZeroCannotOpenAWindow)
{
    const std::string settings = "scr_width 0\n";
    WriteFile(folder / "settings.cfg", settings);

    EXPECT_EQ(Run(false), 1);
    EXPECT_NE(ReadFile(folder / "stdout.txt").find("ERROR: failed to create GLFW window\n"), std::string::npos);
    const std::string log = ReadFile(folder / "quorax.log");
    ExpectLoggedInOrder(log, {" OpenGL Renderer Init GLFW", " ERROR: failed to create GLFW window"});
    EXPECT_EQ(log.find("Init Glew"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "settings.cfg"), settings);
}

} // namespace
