#pragma once

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The built game run as a process under the test's X display, in a folder of its
// own with a copy of the executable and its asset folder, so a test may break any
// asset without touching the build.

namespace oru::quor::Testing {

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

// Sanitizer builds only: the sanitizer runtime and the GL driver as this test
// process maps them, for the game to preload. Ending GLFW closes the display,
// which unloads the driver before the leak check at exit; the driver's static
// allocations (the heap of its vertex-fetch code generator) would then be
// reported with frames nothing can name. Kept mapped, they are still reachable
// and the game's own leaks are checked. Empty without a sanitizer runtime.
inline const std::string& DriverPreload()
{
    static const std::string preload = [] {
        const auto mapped = [] {
            std::vector<std::string> paths;
            std::ifstream maps("/proc/self/maps");
            for (std::string line; std::getline(maps, line);) {
                const auto slash = line.find('/');
                if (slash != std::string::npos) {
                    paths.push_back(line.substr(slash));
                }
            }
            return paths;
        };
        std::string runtime;
        for (const std::string& path : mapped()) {
            if (path.find("/libasan.so") != std::string::npos || path.find("/libclang_rt.asan") != std::string::npos) {
                runtime = path;
            }
        }
        if (runtime.empty() || UseHiddenGlContext() == nullptr) {
            return std::string();
        }
        std::string driver;
        for (const std::string& path : mapped()) {
            const bool isDriver = path.ends_with("_dri.so") || path.find("/libgallium") != std::string::npos;
            if (isDriver && driver.find(path) == std::string::npos) {
                driver += " " + path;
            }
        }
        return driver.empty() ? std::string() : runtime + driver;
    }();
    return preload;
}

inline int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class GameProcess : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        folder = MakeTestFolder(std::filesystem::temp_directory_path(),
                                std::string("game-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const std::filesystem::path build(QUORAX_BINARY_DIR);
        std::filesystem::copy_file(build / "quorax", folder / "quorax");
        std::filesystem::copy(build / "assets", folder / "assets", std::filesystem::copy_options::recursive);
    }
    void TearDown() override
    {
        if (!HasFailure()) {
            std::filesystem::remove_all(folder);
        }
    }

    // The full path the game gives an asset: its folder sits next to the executable.
    std::string AssetPath(const std::string& relative) const { return (folder / "assets" / relative).string(); }

    // Sky faces of one pure colour each, whatever the asset set holds, so a picture
    // can be checked; pure channels survive the sRGB conversion.
    void PaintSkyFaces() const
    {
        const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> faces{
            {"right", {0, 0, 255}},    {"left", {0, 255, 0}},    {"top", {255, 255, 0}},
            {"bottom", {0, 255, 255}}, {"front", {255, 0, 255}}, {"back", {255, 255, 255}}};
        for (const auto& [name, colour] : faces) {
            const auto face = folder / "assets/textures/skybox" / (std::string(name) + ".jpg");
            std::filesystem::remove(face);
            WritePng(face, 16, 16, 3, Solid(16, 16, colour));
        }
    }

    // The longest each wait of a driven run may take; the run's own limit is their
    // sum, so a run that ends at that limit has hung, not merely been slow.
    static constexpr int windowSeconds = 60;      // window shown and frame loop entered
    static constexpr int firstFrameSeconds = 120; // first frame presented
    static constexpr int waitforSeconds = 60;     // each `waitfor` of the actions
    static constexpr int escapeSeconds = 20;      // Escape until the game has ended
    static constexpr int marginSeconds = 30;      // starting and ending the script

    // Starts the game in the test folder; standard output and error go to
    // stdout.txt. With drive set, waits for its window and first presented frame,
    // takes a picture of the window, runs actions (shell lines that may use $wid,
    // the window, and `waitfor FILE PATTERN COUNT`, which waits until FILE has
    // COUNT lines matching PATTERN) and presses Escape until it ends. actionSeconds
    // is what the actions may take beyond their waitfor calls. launcher, when
    // given, is a command line the game is started under (a tracer, under which
    // the leak check cannot run). Returns the exit code.
    int Run(bool drive, const std::string& actions = "", const std::string& launcher = "", int actionSeconds = 0)
    {
        // In sanitizer builds the leak check runs at the game's exit when the
        // driver can be kept mapped (DriverPreload); otherwise it is left off.
        const std::string& preload = launcher.empty() ? DriverPreload() : std::string();
        const std::string environment = preload.empty() ? R"(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0")"
                                                        : R"(LD_PRELOAD=")" + preload + R"(")";
        const auto seconds = [](int value) { return std::to_string(value); };
        const std::string script = R"sh(
cd ")sh" + folder.string() + R"sh(" || exit 97
# Waits until $1 has at least $3 lines matching $2.
waitfor() {
  end=$(( $(date +%s) + )sh" + seconds(waitforSeconds) +
                                   R"sh( ))
  while [ "$(date +%s)" -lt $end ]; do
    [ "$(grep -c "$2" "$1" 2>/dev/null)" -ge "$3" ] && return 0
    sleep 0.2
  done
  echo "waitfor: no $3 lines of '$2' in $1" >&2
  return 1
}
)sh" + environment + " " + launcher +
                                   R"sh( ./quorax > stdout.txt 2>&1 &
pid=$!
if [ ")sh" + (drive ? "1" : "0") + R"sh(" = 1 ]; then
  wid=""
  end=$(( $(date +%s) + )sh" + seconds(windowSeconds) +
                                   R"sh( ))
  while [ "$(date +%s)" -lt $end ]; do
    # Under a launcher the window belongs to the launcher's child.
    game=$(pgrep -P $pid -x quorax || echo $pid)
    wid=$(xdotool search --pid $game 2>/dev/null | head -n 1)
    [ -n "$wid" ] && grep -q "OpenGL Renderer Render()" quorax.log 2>/dev/null && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  # The first frame compiles every program on first use and can take many
  # seconds on a loaded machine: until it is presented the window stays black.
  end=$(( $(date +%s) + )sh" + seconds(firstFrameSeconds) +
                                   R"sh( ))
  while [ -n "$wid" ] && [ "$(date +%s)" -lt $end ]; do
    sleep 1
    import -window "$wid" shot.png
    [ "$(convert shot.png -format '%[fx:mean>0.01]' info:)" = 1 ] && break
  done
  sleep 1
  [ -n "$wid" ] && import -window "$wid" shot.png && xdotool getwindowname "$wid" > title.txt
)sh" + actions + R"sh(
  end=$(( $(date +%s) + )sh" + seconds(escapeSeconds) +
                                   R"sh( ))
  while [ "$(date +%s)" -lt $end ]; do
    kill -0 $pid 2>/dev/null || break
    xdotool windowfocus "$wid" key Escape 2>/dev/null
    sleep 0.5
  done
fi
wait $pid
echo $? > exit.txt
)sh";
        WriteFile(folder / "run.sh", script);
        std::filesystem::remove(folder / "exit.txt");
        const int limit = windowSeconds + firstFrameSeconds + escapeSeconds + marginSeconds + actionSeconds +
                          waitforSeconds * Occurrences(actions, "waitfor ");
        const int status =
            std::system(("timeout " + std::to_string(limit) + " sh " + (folder / "run.sh").string()).c_str());
        EXPECT_EQ(status, 0) << "the driver script failed or ran into its limit of " << limit << " s";
        const std::string code = ReadFile(folder / "exit.txt");
        return code.empty() ? -1 : std::stoi(code);
    }

    Picture Screenshot() const
    {
        const std::filesystem::path raw = folder / "shot.rgb";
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

    std::filesystem::path folder;
};

// Every match of a pattern's first group, in order.
inline std::vector<std::string> Captures(const std::string& text, const std::string& pattern)
{
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str());
    }
    return found;
}

// The entries appear in this order.
inline void ExpectLoggedInOrder(const std::string& log, const std::vector<std::string>& entries)
{
    std::size_t at = 0;
    for (const std::string& entry : entries) {
        const auto found = log.find(entry, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << entry << "\n" << log;
        at = found + entry.size();
    }
}

} // namespace oru::quor::Testing
