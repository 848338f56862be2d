// What the HUD adds to a frame at 1280x720: its layout, the vertex upload and
// the drawing over a picture, each frame finished on the GPU before the clock
// stops; against the same frame without the HUD. Run under a display (xvfb-run -a).
// Usage: hud_bench [frames]
#include "render/HudOverlay.h"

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

// Milliseconds of each frame: clear the picture, then (withHud) the HUD.
std::vector<double> Frames(HudOverlay* hud, int frames)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        if (hud != nullptr) {
            hud->state.figures.seconds = 0.05 * i;
            hud->Draw(width, height);
        }
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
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
        hud.state.finish = oru::quor::Hud::FinishRecord{hud.state.figures, 40.5, false};
        hud.state.Say("Game Stats Hit Ration: 30/41 Target Completion Ratio: 9/10 Completed: no Time: 12.300000");

        Frames(&hud, 20);
        const double without = Median(Frames(nullptr, frames));
        const double with = Median(Frames(&hud, frames));
        std::printf("HUD at %dx%d, %d frames, median ms per frame: without %.3f, with %.3f, HUD %.3f\n", width, height,
                    frames, without, with, with - without);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
