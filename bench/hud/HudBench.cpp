// What the HUD adds to a frame at 1280x720: its layout, the vertex upload and
// the drawing over a picture, each frame finished on the GPU before the clock
// stops; against the same frame without the HUD. The open menu (its fullest
// page, the settings) is measured the same way, over the HUD, as the frame
// draws it. Then the menu's cost in the game's own frame: the real renderer on
// a generated level, frames of play against frames with the menu open (the
// game paused, the last scene picture shown again under the menu), in
// alternating rounds so a busy machine weighs on both alike. Run under a
// display (xvfb-run -a); finds the game's assets beside itself.
// Usage: hud_bench [frames] [rounds]
#include "collision/CollisionManager.h"
#include "config/Settings.h"
#include "game/GameSession.h"
#include "hud/MenuLayout.h"
#include "level/Scene.h"
#include "render/HudOverlay.h"
#include "render/OpenGLRenderer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using oru::quor::Renderer::OpenGL::HudOverlay;
constexpr int width = 1280;
constexpr int height = 720;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds of each frame: clear the picture, then (withHud) the HUD, and
// (withMenu) the menu laid out and drawn over it.
std::vector<double> Frames(HudOverlay* hud, int frames, bool withMenu = false)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        if (hud != nullptr) {
            hud->state.figures.seconds = 0.05 * i;
            hud->Draw(width, height);
            if (withMenu) {
                const auto laid =
                    oru::quor::Hud::LayOutMenu(hud->menu, oru::quor::Settings::Instance(), hud->Font(), width, height);
                hud->Draw(laid.picture, width, height);
            }
        }
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

// Opens the menu on its settings page, or closes it; the game pauses with it
// as the menu's own actions do.
void ShowMenu(oru::quor::Renderer::OpenGL::OpenGLRenderer& renderer, oru::quor::Game::GameSession& game, bool open)
{
    using oru::quor::Hud::MenuKey;
    oru::quor::Hud::Menu& menu = renderer.Hud().menu;
    if (open) {
        menu.Open();
        menu.Hover(3);
        menu.Press(MenuKey::Enter, oru::quor::Settings::Instance());
    } else {
        menu.Close();
    }
    game.SetPaused(open);
}

// Milliseconds of each of the renderer's frames, finished on the GPU.
std::vector<double> RendererFrames(oru::quor::Renderer::OpenGL::OpenGLRenderer& renderer, double& clock, int frames)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        clock += 1.0 / 30.0;
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        renderer.RenderFrame();
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

// The game's frame at the start of seed 1234's floor, the HUD shown, with the
// menu closed and open in turn.
void MenuInTheGamesFrame(int frames, int rounds)
{
    using namespace oru::quor;
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::RngMode] = 1;
    settings.intSettings[IntSetting::RngSeed] = 1234;
    settings.intSettings[IntSetting::ScreenWidth] = width;
    settings.intSettings[IntSetting::ScreenHeight] = height;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    Game::GameSession game{"hud-bench-history.csv"};
    World::GameWorld world{game};
    {
        Renderer::OpenGL::OpenGLRenderer renderer{world};
        renderer.Initialize();
        double clock = 0.0;
        renderer.SetFrameInput([&clock] { return clock; }, [](World::Action) { return false; });
        // The first frames compile the programs and fill the shadow maps.
        RendererFrames(renderer, clock, 10);
        std::vector<double> play;
        std::vector<double> menu;
        std::printf("The game's frame at %dx%d, seed 1234, %d rounds of %d frames each way, median ms per frame:\n",
                    width, height, rounds, frames);
        for (int round = 0; round < rounds; ++round) {
            ShowMenu(renderer, game, false);
            const std::vector<double> playRound = RendererFrames(renderer, clock, frames);
            ShowMenu(renderer, game, true);
            const std::vector<double> menuRound = RendererFrames(renderer, clock, frames);
            std::printf("  round %d: play %.3f, menu open %.3f\n", round + 1, Median(playRound), Median(menuRound));
            play.insert(play.end(), playRound.begin(), playRound.end());
            menu.insert(menu.end(), menuRound.begin(), menuRound.end());
        }
        ShowMenu(renderer, game, false);
        std::printf("Menu in the game's frame: play %.3f, menu open %.3f, the menu costs %.3f ms a frame "
                    "(below 0: the open menu's frame is the cheaper)\n",
                    Median(play), Median(menu), Median(menu) - Median(play));
        renderer.CollisionWorld()->CleanUp();
        Level::Scene::Instance().rooms.clear();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    if (glfwInit() != GLFW_TRUE) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(width, height, "hud bench", nullptr, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    glfwMakeContextCurrent(window);
    glewInit();
    glViewport(0, 0, width, height);
    {
        const std::string assets = std::string(QUORAX_BINARY_DIR) + "/assets/";
        HudOverlay hud;
        std::string error;
        if (!hud.Load(assets + "fonts/DejaVuSans.ttf", assets + "Shader/OpenGL/hud.vs.glsl",
                      assets + "Shader/OpenGL/hud.fs.glsl", 20.0f, error)) {
            std::fprintf(stderr, "no HUD: %s\n", error.c_str());
            return 1;
        }
        // The fullest HUD: every corner, a long message and the finish panel.
        hud.state.seed = 4242;
        hud.state.framesPerSecond = 60.0;
        hud.state.figures = {12.3, 30, 41, 9, 10, true, true, false};
        oru::quor::Hud::FinishRecord finish;
        finish.figures = hud.state.figures;
        finish.previousBest = 40.5;
        hud.state.finish = finish;
        hud.state.Say("Game Stats Hit Ration: 30/41 Target Completion Ratio: 9/10 Completed: no Time: 12.300000");

        Frames(&hud, 20);
        const double without = Median(Frames(nullptr, frames));
        const double with = Median(Frames(&hud, frames));
        std::printf("HUD at %dx%d, %d frames, median ms per frame: without %.3f, with %.3f, HUD %.3f\n", width, height,
                    frames, without, with, with - without);
        // The settings page: the most items, each slider two plates.
        hud.menu.Open();
        hud.menu.Hover(3);
        hud.menu.Press(oru::quor::Hud::MenuKey::Enter, oru::quor::Settings::Instance());
        Frames(&hud, 20, true);
        const double withMenu = Median(Frames(&hud, frames, true));
        std::printf("Menu (settings page) at %dx%d, %d frames, median ms per frame: HUD %.3f, HUD and menu %.3f, "
                    "menu %.3f\n",
                    width, height, frames, with, withMenu, withMenu - with);
    }
    glfwDestroyWindow(window);
    // The renderer opens its own window, and ends GLFW when it goes.
    MenuInTheGamesFrame(std::max(10, frames / 10), rounds);
    return 0;
}
