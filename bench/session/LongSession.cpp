// A long session of the real game in one process: a scripted player plays whole
// games one after another, F5 between them and many more F5 presses on top, on a
// small window with the default shadows. Prints resident memory and the live GL
// objects after the first game and at the end, both taken right after an F5
// (before the new level's first frame, as shadow maps and their framebuffers take
// their storage only when their rooms are first seen), and checks the settings
// file the session saves. Run under a display (xvfb-run -a).
// Usage: long_session [frames] [presses]   (10000 and 100 by default)

#include "app/InputBindings.h"
#include "config/Settings.h"
#include "render/OpenGLRenderer.h"
#include "support/BotPlayer.h"
#include "support/BotRoute.h"
#include "support/ProcessFigures.h"
#include "support/TestGame.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace oru::quor;
using Renderer::OpenGL::OpenGLRenderer;

// The logger opens first, so it outlives the renderer (as in the game).
Testing::TestGame run("long-session-history.csv");
OpenGLRenderer& renderer = run.renderer;

struct Figures {
    double residentMegabytes = 0.0;
    Testing::LiveObjects live;
};

Figures Measure()
{
    // The driver gives back a deleted texture's storage once the work that used it is done.
    glFinish();
    return {Testing::ResidentMegabytes(), Testing::CountLiveObjects()};
}

void Print(const char* when, const Figures& f, int frames, int presses)
{
    std::ostringstream live;
    live << f.live;
    std::printf("%-18s frames %6d  F5 %4d  resident %7.1f MB  %s\n", when, frames, presses, f.residentMegabytes,
                live.str().c_str());
}

void PressF5(int& presses)
{
    App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_F5, 0, GLFW_PRESS, 0);
    ++presses;
}

} // namespace

int main(int argc, char** argv)
{
    const int frameGoal = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int pressGoal = argc > 2 ? std::atoi(argv[2]) : 100;

    Settings& settings = Settings::Instance();
    settings.LoadFile("long-session.cfg");
    settings.fileName = "long-session.cfg";
    settings.intSettings[IntSetting::ScreenWidth] = 320;
    settings.intSettings[IntSetting::ScreenHeight] = 180;
    settings.intSettings[IntSetting::RngMode] = 0;
    glfwInit();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    renderer.Initialize();
    App::InstallInputCallbacks(renderer.WindowHandle(), run.context);

    int frames = 0;
    int presses = 0;
    int games = 0;
    int finished = 0;
    Figures first;
    // Extra presses between games, so the presses reach their goal with the frames.
    const int pressesPerGame = 4;
    while (frames < frameGoal || presses < pressGoal) {
        Testing::BotPlayer bot(run.context, 0.15f);
        const bool played = bot.Play(Testing::PlanRoute(bot.Rooms()));
        frames += bot.frames;
        ++games;
        finished += played && run.game.Finished() ? 1 : 0;
        if (!played) {
            std::printf("game %d: %s\n", games, bot.failure.c_str());
        }
        for (int i = 0; i < pressesPerGame && presses < pressGoal; ++i) {
            PressF5(presses);
            bot.Frame();
            ++frames;
        }
        PressF5(presses);
        if (games == 1) {
            first = Measure();
            Print("after first game", first, frames, presses);
        }
    }
    const Figures last = Measure();
    Print("at the end", last, frames, presses);
    std::printf("%d games, %d finished in the goal room\n", games, finished);

    App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
    renderer.Render();
    const bool saved = settings.Save();
    std::ifstream file("long-session.cfg");
    std::stringstream content;
    content << file.rdbuf();
    const bool intact = saved && content.str() == settings.Serialize();
    std::printf("settings file %s\n", intact ? "intact: the ten lines the session holds" : "DAMAGED");

    const bool flat = last.live == first.live;
    std::printf("GL objects %s, resident memory %+.1f MB since the first game\n", flat ? "flat" : "GROWING",
                last.residentMegabytes - first.residentMegabytes);
    return flat && intact ? 0 : 1;
}
