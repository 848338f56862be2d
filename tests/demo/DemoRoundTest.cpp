#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

// The scripted round that run.sh plays on a machine without a display, played
// here by the same script against the built game under the test's X display.

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Testing;

using Colour = std::array<int, 3>;

// Sky faces of one pure colour each, so a picture tells sky from rooms exactly;
// pure channels survive the sRGB conversion of the window. None is white or
// grey: the shadow map view draws surfaces beyond its range in white.
const std::vector<std::pair<const char*, Colour>> skyFaces{{"right", {0, 0, 255}},   {"left", {0, 255, 0}},
                                                           {"top", {255, 255, 0}},   {"bottom", {0, 255, 255}},
                                                           {"front", {255, 0, 255}}, {"back", {255, 0, 0}}};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;

    static Picture Load(const fs::path& path)
    {
        Picture picture;
        int components = 0;
        unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &components, 3);
        if (data == nullptr) {
            return picture;
        }
        for (int i = 0; i < picture.width * picture.height; ++i) {
            picture.pixels.push_back({data[3 * i], data[3 * i + 1], data[3 * i + 2]});
        }
        stbi_image_free(data);
        return picture;
    }

    // Share of the pixels in rows [fromRow, height) that satisfy the test.
    template <typename Test> double Share(int fromRow, Test test) const
    {
        int count = 0;
        for (int y = fromRow; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                count += test(pixels[static_cast<std::size_t>(y * width + x)]) ? 1 : 0;
            }
        }
        return static_cast<double>(count) / (static_cast<double>(width) * (height - fromRow));
    }
};

bool IsSky(const Colour& colour)
{
    for (const auto& [name, sky] : skyFaces) {
        if (colour == sky) {
            return true;
        }
    }
    return false;
}

bool IsDark(const Colour& colour)
{
    return colour[0] < 8 && colour[1] < 8 && colour[2] < 8;
}

class DemoRound : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        folder = MakeTestFolder(fs::temp_directory_path(),
                                std::string("demo-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const fs::path build(QUORAX_BINARY_DIR);
        fs::copy_file(build / "quorax", folder / "quorax");
        fs::copy(build / "assets", folder / "assets", fs::copy_options::recursive);
        for (const auto& [name, colour] : skyFaces) {
            const fs::path face = folder / "assets/textures/skybox" / (std::string(name) + ".jpg");
            fs::remove(face);
            WritePng(face, 16, 16, 3,
                     Solid(16, 16, {std::uint8_t(colour[0]), std::uint8_t(colour[1]), std::uint8_t(colour[2])}));
        }
    }
    void TearDown() override
    {
        if (!HasFailure()) {
            fs::remove_all(folder);
        }
    }

    // The round's own limit; the script ends within seconds of it, so the
    // outer limit only catches a script that hangs.
    static constexpr int roundSeconds = 240;

    // Plays the round in the test folder; returns the script's exit code.
    int Play()
    {
        const std::string command = "cd '" + folder.string() +
                                    "' && "
                                    // Mesa keeps blocks past exit that no suppression can name;
                                    // the in-process tests check our own leaks.
                                    "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" "
                                    "DEMO_TOTAL_TIMEOUT=" +
                                    std::to_string(roundSeconds) + " timeout " + std::to_string(roundSeconds + 60) +
                                    " bash -c '. \"" QUORAX_SOURCE_DIR
                                    "/scripts/demo-steps.sh\" && demo_play ./quorax screenshots' > demo.txt 2>&1";
        const int status = std::system(command.c_str());
        output = ReadFile(folder / "demo.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder;
    std::string output;
};

struct CameraReport {
    float x = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    bool afterStart = false; // logged after "Game started"
};

// The camera reports (F6) in the game's log, which the demo uses to wait for frames.
std::vector<CameraReport> CameraReports(const std::string& log)
{
    const std::regex report("Camera Parameters: PosX: (\\S+) PosY: \\S+ PosZ: (\\S+) .* Yaw: (\\S+) ");
    const std::size_t start = log.find("Game started");
    std::vector<CameraReport> reports;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), report); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        reports.push_back({std::stof(match[1].str()), std::stof(match[2].str()), std::stof(match[3].str()),
                           static_cast<std::size_t>(match.position(0)) > start});
    }
    return reports;
}

bool IsGreyOrRedTinted(const Colour& colour)
{
    return std::abs(colour[1] - colour[2]) <= 3 && colour[0] >= colour[1] - 3;
}

TEST_F(DemoRound, PlaysTheRoundThroughTheWindowAndLeavesPicturesOfTheRooms)
{
    ASSERT_EQ(Play(), 0) << output;

    // Walking crossed the start plane, both clicks were counted as shots, and F3
    // printed the report.
    const std::string console = ReadFile(folder / "screenshots/console.txt");
    EXPECT_NE(console.find("Here you go!\n"), std::string::npos) << console;
    std::smatch stats;
    ASSERT_TRUE(std::regex_search(console, stats,
                                  std::regex("Game Stats Hit Ration: (\\d+)/(\\d+) Target Completion Ratio: \\d+/\\d+ "
                                             "Completed: (yes|no) Time: [0-9.]+\n")))
        << console;
    EXPECT_EQ(stats[2].str(), "2") << "shots counted";
    const std::string log = ReadFile(folder / "quorax.log");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("Ending Rendering"), std::string::npos);

    // The mouse turned the view 45 degrees right and back before the start, and
    // half a turn after it; W moved the player.
    const std::vector<CameraReport> reports = CameraReports(log);
    ASSERT_GE(reports.size(), 4u) << log;
    const CameraReport first = reports.front();
    const CameraReport last = reports.back();
    EXPECT_FALSE(first.afterStart);
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [&](const CameraReport& r) {
        return !r.afterStart && std::abs(r.yaw - first.yaw - 45.0f) < 0.01f;
    })) << log;
    const auto lastBeforeStart =
        std::find_if(reports.rbegin(), reports.rend(), [](const CameraReport& r) { return !r.afterStart; });
    EXPECT_NEAR(lastBeforeStart->yaw, first.yaw, 0.01f);
    EXPECT_EQ(lastBeforeStart->x, first.x);
    EXPECT_EQ(lastBeforeStart->z, first.z);
    EXPECT_TRUE(last.afterStart);
    EXPECT_NEAR(last.yaw, first.yaw + 180.0f, 0.01f);
    EXPECT_GT(std::hypot(last.x - first.x, last.z - first.z), 1.0f);

    std::map<std::string, Picture> pictures;
    for (const char* name : {"start", "look-right", "shadow-debug", "normal-mapping"}) {
        SCOPED_TRACE(name);
        const Picture picture = Picture::Load(folder / "screenshots" / (std::string(name) + ".png"));
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
        EXPECT_LT(picture.Share(0, IsDark), 0.5) << "mostly black";
        EXPECT_LT(picture.Share(0, IsSky), 0.5) << "mostly sky";
        pictures[name] = picture;
    }
    // At the start the player faces a wall with the door: the lower half is room.
    const Picture& start = pictures["start"];
    EXPECT_LT(start.Share(start.height / 2, IsSky), 0.1);
    // The shadow map view shows distances in grey and shadows in red; the same view
    // with shadows and normal mapping is another picture.
    const Picture& debug = pictures["shadow-debug"];
    EXPECT_GT(debug.Share(0, [](const Colour& c) { return IsGreyOrRedTinted(c) || IsSky(c); }), 0.97);
    const Picture& lit = pictures["normal-mapping"];
    std::size_t differing = 0;
    for (std::size_t i = 0; i < lit.pixels.size(); ++i) {
        differing += lit.pixels[i] != debug.pixels[i] ? 1 : 0;
    }
    EXPECT_GT(differing, lit.pixels.size() / 5);
}

TEST_F(DemoRound, ReportsAGameThatCannotStart)
{
    fs::remove(folder / "assets/textures/skybox/top.jpg");

    EXPECT_NE(Play(), 0) << output;
    EXPECT_NE(output.find("the game ended before its first frame"), std::string::npos) << output;
    EXPECT_NE(output.find("ERROR failed to load cubemap face: "), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(folder / "screenshots/start.png"));
}

} // namespace
