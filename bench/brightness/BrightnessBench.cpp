// How bright the game looks and how well its targets stand out, from pictures
// of the real renderer at 640x360, shadow mode 2, with the targets held still.
//  - First views: the start room as a game begins (facing the door) for seeds
//    1 to 20: mean and standard deviation of the brightness (Rec. 709 luma of
//    the picture as shown, what `convert FILE -colorspace Gray` measures) and
//    the share of pixels clipped to white.
//  - Rooms: five rooms with targets of each seed (1, 777, 42 and 1234 unless
//    seeds are given), seen from the room's centre facing its first target:
//    the mean brightness; per target wholly in view, its mean linear luminance
//    against the pixels around it (F10's box grown by half its size on each
//    side); per target, its shadow on the floor against the same floor with
//    the target taken away, seen from beside the room's light.
// Ends with one line per goal. Writes every picture as PNG into OUT_DIR.
// Run under a display (xvfb-run -a).
// Usage: brightness_bench OUT_DIR [seed...]
#include "support/ScenePictures.h"

#include "config/Settings.h"
#include "game/GameSession.h"
#include "level/Scene.h"
#include "world/Camera.h"
#include "render/OpenGLRenderer.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace oru::quor;
using Renderer::OpenGL::OpenGLRenderer;
namespace T = oru::quor::Testing;

constexpr int pictureWidth = 640;
constexpr int pictureHeight = 360;
constexpr int roomsPerSeed = 5;
constexpr std::uint32_t firstViewSeeds = 20;

// The lowest (or highest) figure of a goal and where it was seen.
struct Extreme {
    explicit Extreme(bool lowestCounts = true) : lowest(lowestCounts) {}

    bool lowest;
    float value = 0.0f;
    std::string where;
    int count = 0;
    int passing = 0;

    void Add(float figure, const std::string& place, bool passes)
    {
        const bool better = count == 0 || (lowest ? figure < value : figure > value);
        if (better) {
            value = figure;
            where = place;
        }
        ++count;
        passing += passes ? 1 : 0;
    }
};

void PrintGoal(const char* goal, const Extreme& extreme, float scale, const char* unit)
{
    std::printf("goal %-44s %s %6.2f%s at %-16s %d of %d pass%s\n", goal, extreme.lowest ? "lowest " : "highest",
                scale * extreme.value, unit, extreme.where.c_str(), extreme.passing, extreme.count,
                extreme.passing == extreme.count ? "" : "   FAILS");
}

void Frames(OpenGLRenderer& renderer, int count)
{
    for (int i = 0; i < count; ++i) {
        renderer.RenderFrame();
    }
}

void BuildLevel(OpenGLRenderer& renderer, std::uint32_t seed)
{
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::RngSeed] = seed;
    settings.shadowMode = 2;
    if (renderer.WindowHandle() == nullptr) {
        renderer.Initialize();
    } else {
        renderer.RecreateGeometry();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: brightness_bench OUT_DIR [seed...]\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    std::vector<std::uint32_t> seeds;
    for (int i = 2; i < argc; ++i) {
        seeds.push_back(static_cast<std::uint32_t>(std::stoul(argv[i])));
    }
    if (seeds.empty()) {
        seeds = {1u, 777u, 42u, 1234u};
    }

    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::ScreenWidth] = pictureWidth;
    settings.intSettings[IntSetting::ScreenHeight] = pictureHeight;
    settings.intSettings[IntSetting::RngMode] = 1;
    glfwInit();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    static OpenGLRenderer& renderer =
        *new OpenGLRenderer(*new World::GameWorld(*new Game::GameSession("brightness-history.csv")));
    // Targets hold still at the same time in every view.
    renderer.SetFrameInput([] { return 0.25; }, [](oru::quor::World::Action) { return false; });

    Extreme firstMean;
    Extreme firstDeviation;
    Extreme firstClipped(false);
    for (std::uint32_t seed = 1; seed <= firstViewSeeds; ++seed) {
        BuildLevel(renderer, seed);
        Frames(renderer, 2);
        const T::ScenePicture picture = T::ReadScenePicture(renderer);
        const std::string name = "seed" + std::to_string(seed) + "-first";
        T::WritePng(picture, out / (name + ".png"));
        const T::Brightness brightness = T::MeasureBrightness(picture);
        std::printf("%-16s mean %5.1f%%  deviation %5.1f%%  clipped %4.2f%%\n", name.c_str(), 100.0f * brightness.mean,
                    100.0f * brightness.deviation, 100.0f * brightness.clipped);
        firstMean.Add(brightness.mean, name, brightness.mean >= 0.25f);
        firstDeviation.Add(brightness.deviation, name, brightness.deviation >= 0.10f);
        firstClipped.Add(brightness.clipped, name, brightness.clipped <= 0.03f);
    }

    Extreme roomMean;
    Extreme contrast;
    Extreme shadow(false);
    // Free flight: the views stand where the player could not, and nothing pushes them.
    settings.renderToggles[RenderToggle::FreeFly] = true;
    for (const std::uint32_t seed : seeds) {
        BuildLevel(renderer, seed);
        auto& rooms = Level::Scene::Instance().rooms;
        int measured = 0;
        for (std::size_t r = 0; r < rooms.size() && measured < roomsPerSeed; ++r) {
            Level::SceneRoom& room = rooms[r];
            if (room.sceneTargets.empty()) {
                continue;
            }
            ++measured;
            const std::string name = "seed" + std::to_string(seed) + "-room" + std::to_string(r);
            T::FaceFirstTarget(renderer, room);
            Frames(renderer, 2);
            const T::ScenePicture picture = T::ReadScenePicture(renderer);
            T::WritePng(picture, out / (name + ".png"));
            const float mean = T::MeasureBrightness(picture).mean;
            roomMean.Add(mean, name, mean >= 0.30f);
            std::printf("%-16s mean %5.1f%%", name.c_str(), 100.0f * mean);
            for (std::size_t t = 0; t < room.sceneTargets.size(); ++t) {
                const T::TargetContrast seen = T::MeasureTargetContrast(renderer, room.sceneTargets[t], picture);
                if (seen.measured) {
                    std::printf("  target %zu %4.1f%% vs %4.1f%% = %.2fx", t, 100.0f * seen.target,
                                100.0f * seen.surroundings, seen.Ratio());
                    contrast.Add(seen.Ratio(), name + "/" + std::to_string(t), seen.Ratio() >= 2.0f);
                }
            }
            bool shadowWritten = false;
            for (std::size_t t = 0; t < room.sceneTargets.size(); ++t) {
                const T::FloorShadow floor = T::MeasureFloorShadow(renderer, room, room.sceneTargets[t]);
                if (floor.measured) {
                    std::printf("  shadow %zu %.2fx (%zu px)", t, floor.ratio, floor.pixels);
                    shadow.Add(floor.ratio, name + "/" + std::to_string(t), floor.ratio <= 0.6f);
                    if (!shadowWritten) {
                        shadowWritten = true;
                        Frames(renderer, 1); // the target back in place
                        T::WritePng(T::ReadScenePicture(renderer), out / (name + "-shadow.png"));
                    }
                }
            }
            std::printf("\n");
        }
    }

    PrintGoal("first view mean brightness >= 25%", firstMean, 100.0f, "%");
    PrintGoal("first view standard deviation >= 10%", firstDeviation, 100.0f, "%");
    PrintGoal("first view clipped to white <= 3%", firstClipped, 100.0f, "%");
    PrintGoal("room from its centre mean brightness >= 30%", roomMean, 100.0f, "%");
    PrintGoal("target against its surroundings >= 2x", contrast, 1.0f, "x");
    PrintGoal("target's floor shadow against lit floor <= 0.6x", shadow, 1.0f, "x");
    std::fflush(stdout);
    std::_Exit(0);
}
