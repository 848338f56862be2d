// Takes the pictures of what shows a player the way and how a game ended, from
// the real renderer at 1280x720 on the floor of seed 1: the first view with the
// instruction (way-start.png), the band of light at the start plane seen from
// the start (way-start-band.png), the sign over the goal room's door from the
// room before it (way-goal-door.png), and the finish panels of a first completed
// game (way-finish-first.png), a faster one (way-finish-faster.png) and one in
// which F2 reset the counts (way-finish-reset.png). The player is placed where
// the pictures are taken, and targets are marked hit directly; the games start
// and finish through the start plane and the goal room as a player's do.
// With --cost it then prints what the marks cost the scene pass: its median over
// rounds of frames with and without them, alternating, at the first view (the
// curtain of light in front) and looking down at the band.
// Run under a display (xvfb-run -a) in a scratch folder: the game writes its
// log, settings and history there. Usage: way_screenshots OUTPUT_FOLDER [--cost]
#include "app/InputBindings.h"
#include "config/Settings.h"
#include "level/Scene.h"
#include "world/Camera.h"
#include "render/OpenGLRenderer.h"
#include "support/RendererParts.h"
#include "support/TestGame.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace oru::quor;
using Renderer::OpenGL::OpenGLRenderer;

constexpr int width = 1280;
constexpr int height = 720;
constexpr double frameSeconds = 1.0 / 30.0;
constexpr const char* historyPath = "way-screenshots-history.csv";

bool SaveWindow(GLFWwindow* window, const std::string& path)
{
    int x = 0;
    int y = 0;
    glfwGetWindowPos(window, &x, &y);
    const std::string command = "import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) +
                                "+" + std::to_string(x) + "+" + std::to_string(y) + " +repage '" + path + "'";
    return std::system(command.c_str()) == 0;
}

void Look(Renderer::OpenGL::Camera& camera, const glm::vec3& eye, const glm::vec3& point)
{
    camera.position = eye;
    const glm::vec3 offset = point - eye;
    camera.yaw = glm::degrees(std::atan2(offset.z, offset.x));
    camera.pitch = glm::degrees(std::atan2(offset.y, std::hypot(offset.x, offset.z)));
    camera.UpdateVectors();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: way_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::remove(historyPath);
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::RngMode] = 1;
    settings.intSettings[IntSetting::RngSeed] = 1;
    settings.intSettings[IntSetting::ScreenWidth] = width;
    settings.intSettings[IntSetting::ScreenHeight] = height;

    static Testing::TestGame& run = *new Testing::TestGame(historyPath);
    OpenGLRenderer& renderer = run.renderer;
    Renderer::OpenGL::RendererParts parts(renderer);
    renderer.Initialize();
    App::InstallInputCallbacks(renderer.WindowHandle(), run.context);

    double clock = 0.0;
    bool walking = false;
    renderer.SetFrameInput(
        [&clock] { return clock; },
        [&walking](World::Action action) { return walking && action == World::Action::MoveForward; });
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock += frameSeconds;
            renderer.RenderFrame();
        }
    };
    const auto save = [&](const char* name) {
        if (!SaveWindow(renderer.WindowHandle(), out + "/" + name)) {
            std::fprintf(stderr, "could not save %s\n", name);
            std::exit(1);
        }
    };
    Renderer::OpenGL::Camera& camera = *renderer.PlayerCamera();
    const Game::GameStats& stats = run.game.Stats();

    // One game: start through the plane, every target hit unless told, F2 after
    // the start if told, the goal room after about seconds of play.
    const auto play = [&](double seconds, bool everyTarget, bool pressF2) {
        walking = true;
        for (int i = 0; i < 120 && !stats.started; ++i) {
            frames(1);
        }
        walking = false;
        if (pressF2) {
            App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_F2, 0, GLFW_PRESS, 0);
        }
        for (const auto& target : stats.targets) {
            if (everyTarget) {
                run.game.MutableStats().RegisterHit(target.id);
                ++run.game.MutableStats().shotCount;
            }
        }
        // A game takes longer than the first seconds' lines stay: the panel is
        // seen without them.
        while (!renderer.Hud().state.Instruction().empty()) {
            frames(1);
        }
        // The game runs on the renderer's clock; frame by frame, so the frame rate
        // in the corner stays what it is.
        frames(static_cast<int>(seconds / frameSeconds));
        const auto& goal = Level::Scene::Instance().rooms.back().room;
        Look(camera, glm::vec3(goal.centre[0], camera.position.y, goal.centre[2]),
             glm::vec3(goal.centre[0], camera.position.y, goal.centre[2] + 1.0f));
        frames(3);
        return stats.finished;
    };

    frames(3);
    save("way-start.png");

    const auto& marks = parts.wayMarks;
    if (!marks.StartBand() || marks.GoalSigns().empty()) {
        std::fprintf(stderr, "no way marks on this floor\n");
        return 1;
    }
    const glm::vec3 start = camera.position;
    Look(camera, start, marks.StartBand()->centre + glm::vec3(0.0f, 0.0f, 0.0f));
    camera.pitch = std::max(camera.pitch, -40.0f);
    camera.UpdateVectors();
    frames(3);
    save("way-start-band.png");

    const Level::DoorSign& sign = marks.GoalSigns().front();
    Look(camera, glm::vec3(sign.centre.x, start.y, sign.centre.z) + 9.0f * sign.facing, sign.centre);
    camera.pitch = 0.0f;
    camera.UpdateVectors();
    frames(3);
    save("way-goal-door.png");

    Look(camera, start, start + glm::vec3(0.0f, 0.0f, 1.0f));
    renderer.PlayerCamera()->Reset(start, camera.yaw);
    App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_F5, 0, GLFW_PRESS, 0);
    frames(2);
    if (!play(4.0, true, false)) {
        std::fprintf(stderr, "the first game did not finish\n");
        return 1;
    }
    save("way-finish-first.png");

    App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_F5, 0, GLFW_PRESS, 0);
    frames(2);
    if (!play(1.0, true, false)) {
        std::fprintf(stderr, "the second game did not finish\n");
        return 1;
    }
    save("way-finish-faster.png");

    App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_F5, 0, GLFW_PRESS, 0);
    frames(2);
    if (!play(0.5, true, true)) {
        std::fprintf(stderr, "the third game did not finish\n");
        return 1;
    }
    save("way-finish-reset.png");

    std::printf("wrote the way-*.png pictures to %s\n", out.c_str());

    if (argc > 2 && std::string(argv[2]) == "--cost") {
        const std::vector<oru::pcg::Room> levelRooms = [] {
            std::vector<oru::pcg::Room> list;
            for (const auto& room : Level::Scene::Instance().rooms) {
                list.push_back(room.room);
            }
            return list;
        }();
        parts.probes.fencePasses = true;
        const auto median = [&](bool drawMarks, int count) {
            parts.wayMarks.Build(drawMarks ? levelRooms : std::vector<oru::pcg::Room>{});
            std::vector<double> scene;
            for (int i = 0; i < count; ++i) {
                frames(1);
                scene.push_back(parts.probes.passTimes.scene * 1000.0);
            }
            std::sort(scene.begin(), scene.end());
            return scene[scene.size() / 2];
        };
        App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_F5, 0, GLFW_PRESS, 0);
        const auto pose = [&](bool down) {
            renderer.PlayerCamera()->Reset(start, renderer.PlayerCamera()->yaw);
            if (down) {
                Look(camera, start, parts.wayMarks.StartBand()->centre);
            }
        };
        for (const bool down : {false, true}) {
            std::printf("scene pass ms, %s (with marks / without):", down ? "looking down at the band" : "first view");
            for (int round = 0; round < 4; ++round) {
                pose(down);
                frames(3);
                const double with = median(true, 15);
                const double without = median(false, 15);
                std::printf("  %.1f/%.1f", with, without);
            }
            std::printf("\n");
            parts.wayMarks.Build(levelRooms);
        }
    }
    App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
    renderer.Render();
    return 0;
}
