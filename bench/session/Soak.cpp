// A small soak of the real game in one process: a scripted player walks to the
// first target of seed 1234, shoots it, then clicks at it 2,000 times more, one
// click a frame; then the window takes 100 sizes, one a frame, some wider than
// any driver draws. Prints the median frame, the hit markers, resident memory
// and the live GL objects along the way: all of them must level off (markers
// stop at their cap, frames stop slowing down). Run under a display (xvfb-run -a).
// Usage: soak [clicks] [resizes]   (2000 and 100 by default)
#include "support/BotPlayer.h"
#include "support/BotRoute.h"

#include "app/InputBindings.h"
#include "config/Settings.h"
#include "level/Scene.h"
#include "world/Camera.h"
#include "render/OpenGLRenderer.h"
#include "support/ProcessFigures.h"
#include "support/RendererParts.h"
#include "support/TestGame.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace oru::quor;
using Renderer::OpenGL::OpenGLRenderer;

// The logger opens first, so it outlives the renderer (as in the game).
Testing::TestGame run("soak-history.csv");
OpenGLRenderer& renderer = run.renderer;

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// One frame of the bot, finished on the GPU, in milliseconds.
double TimedFrame(Testing::BotPlayer& bot)
{
    const auto start = std::chrono::steady_clock::now();
    bot.Frame();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Print(const std::string& when, const std::vector<double>& frames)
{
    std::ostringstream live;
    live << Testing::CountLiveObjects();
    std::printf("%-28s median frame %7.2f ms  markers %4zu  resident %7.1f MB  %s\n", when.c_str(), Median(frames),
                run.game.HitMarkers().size(), Testing::ResidentMegabytes(), live.str().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const int clickGoal = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int resizeGoal = argc > 2 ? std::atoi(argv[2]) : 100;

    Settings& settings = Settings::Instance();
    settings.fileName = "soak.cfg";
    settings.intSettings[IntSetting::ScreenWidth] = 320;
    settings.intSettings[IntSetting::ScreenHeight] = 180;
    settings.intSettings[IntSetting::RngMode] = 1;
    settings.intSettings[IntSetting::RngSeed] = 1234;
    glfwInit();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    renderer.Initialize();
    App::InstallInputCallbacks(renderer.WindowHandle(), run.context);

    Testing::BotPlayer bot(run.context, 0.05f);
    std::vector<Testing::BotStep> route = Testing::PlanRoute(bot.Rooms());
    const auto firstShot = std::find_if(
        route.begin(), route.end(), [](const Testing::BotStep& s) { return s.kind == Testing::BotStep::Kind::Shoot; });
    if (firstShot == route.end()) {
        std::printf("no target on the route\n");
        return 1;
    }
    const Testing::BotStep target = *firstShot;
    route.erase(firstShot + 1, route.end());
    if (!bot.Play(route)) {
        std::printf("could not reach the first target: %s\n", bot.failure.c_str());
        return 1;
    }

    const auto& box =
        *Level::Scene::Instance().rooms.at(target.room).sceneTargets.at(target.target).collisionBoxes.front();
    std::vector<double> frames;
    Print("target hit", {TimedFrame(bot)});
    constexpr int window = 100;
    for (int click = 1; click <= clickGoal; ++click) {
        const glm::vec3 offset = box.GetCurrentPosition() - renderer.PlayerCamera()->position;
        constexpr float degrees = 57.2957795f;
        bot.Look(std::atan2(offset.z, offset.x) * degrees,
                 std::atan2(offset.y, std::hypot(offset.x, offset.z)) * degrees);
        bot.Click();
        frames.push_back(TimedFrame(bot));
        if (click % std::max(clickGoal / 8, 1) == 0 || click == window) {
            Print("after " + std::to_string(click) + " clicks (last 100)",
                  std::vector<double>(frames.end() - std::min<long>(window, static_cast<long>(frames.size())),
                                      frames.end()));
        }
    }
    std::printf("hits registered: %d\n", run.game.Stats().hitCount);

    // Sizes a player drags through, and now and then one wider than any driver draws.
    const std::vector<std::pair<int, int>> sizes{{320, 180}, {480, 270}, {400, 300}, {20000, 200}, {640, 360}};
    std::vector<double> resizeFrames;
    for (int resize = 1; resize <= resizeGoal; ++resize) {
        const auto [width, height] = sizes[static_cast<std::size_t>(resize) % sizes.size()];
        App::FramebufferSizeCallback(renderer.WindowHandle(), width, height);
        resizeFrames.push_back(TimedFrame(bot));
        if (resize % std::max(resizeGoal / 2, 1) == 0) {
            Print("after " + std::to_string(resize) + " resizes", resizeFrames);
        }
    }
    const Renderer::OpenGL::PictureSize& picture = Renderer::OpenGL::RendererParts(renderer).window.picture;
    std::printf("picture %dx%d, settings %ux%u\n", picture.width, picture.height,
                settings.intSettings.at(IntSetting::ScreenWidth), settings.intSettings.at(IntSetting::ScreenHeight));
    App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
    renderer.Render();
    return 0;
}
