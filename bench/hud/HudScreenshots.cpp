// Takes the README's HUD pictures from the real renderer at 1280x720 on the
// floor of seed 1: walking through the start plane and shooting (hud-play.png),
// then standing in the goal room (hud-finish.png). The frames run on a fixed
// clock with scripted keys; the goal room is reached by placing the player in
// it, and the game finishes there as it does for a walking player.
// Run under a display (xvfb-run -a) in a scratch folder: the game writes its
// log, settings and history there. Usage: hud_screenshots OUTPUT_FOLDER
#include "app/InputBindings.h"
#include "collision/CollisionManager.h"
#include "config/Settings.h"
#include "level/Scene.h"
#include "world/Camera.h"
#include "render/OpenGLRenderer.h"
#include "support/TestGame.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace oru::quor;
using Renderer::OpenGL::OpenGLRenderer;

constexpr int width = 1280;
constexpr int height = 720;
constexpr double frameSeconds = 1.0 / 30.0;

// What the X server shows of the window (the swapped picture), by ImageMagick's import.
bool SaveWindow(GLFWwindow* window, const std::string& path)
{
    int x = 0;
    int y = 0;
    glfwGetWindowPos(window, &x, &y);
    const std::string command = "import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) +
                                "+" + std::to_string(x) + "+" + std::to_string(y) + " +repage '" + path + "'";
    return std::system(command.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: hud_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::RngMode] = 1;
    settings.intSettings[IntSetting::RngSeed] = 1;
    settings.intSettings[IntSetting::ScreenWidth] = width;
    settings.intSettings[IntSetting::ScreenHeight] = height;

    static Testing::TestGame& run = *new Testing::TestGame("hud-screenshots-history.csv");
    OpenGLRenderer& renderer = run.renderer;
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

    frames(2);
    walking = true;
    const Game::GameStats& stats = run.game.Stats();
    for (int i = 0; i < 90 && !stats.started; ++i) {
        frames(1);
    }
    frames(12);
    walking = false;
    App::MouseButtonCallback(renderer.WindowHandle(), GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    frames(2);
    if (!stats.started || !SaveWindow(renderer.WindowHandle(), out + "/hud-play.png")) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }

    // The goal room is the last room; stand in its middle facing its door.
    const auto& rooms = Level::Scene::Instance().rooms;
    const auto& goal = rooms.back().room;
    renderer.PlayerCamera()->position = glm::vec3(goal.centre[0], renderer.PlayerCamera()->position.y, goal.centre[2]);
    renderer.PlayerCamera()->yaw = 90.0f;
    renderer.PlayerCamera()->pitch = 0.0f;
    renderer.PlayerCamera()->UpdateVectors();
    frames(3);
    if (!stats.finished || !SaveWindow(renderer.WindowHandle(), out + "/hud-finish.png")) {
        std::fprintf(stderr, "the game did not finish\n");
        return 1;
    }
    std::printf("wrote %s/hud-play.png and %s/hud-finish.png\n", out.c_str(), out.c_str());
    App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
    renderer.Render();
    return 0;
}
