#include "render/OpenGLRenderer.h"

#include "hud/HudLayout.h"
#include "render/AssetPreload.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>

// What the window shows while the game starts, and the end of start-up: the
// first frame, after which the start-up's steps are logged with their times.

namespace oru::quor::Renderer::OpenGL {

namespace {

const Hud::Colour nameColour{0.85f, 0.85f, 0.85f, 1.0f};

// The title is the version banner; its first word is the game's name.
std::string GameName(const std::string& title)
{
    const std::string name = title.substr(0, title.find(' '));
    return name.empty() ? "QUORAX" : name;
}

} // namespace

void OpenGLRenderer::ShowStartScreen()
{
    if (window.handle == nullptr) {
        return;
    }
    DrawStartScreen();
    glfwSwapBuffers(window.handle);
}

void OpenGLRenderer::DrawStartScreen()
{
    if (window.handle == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window.handle, &width, &height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The frame's own clear colour, so the first frame follows without a flash.
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (hud.Loaded() && width > 0 && height > 0) {
        const std::string name = GameName(windowTitle);
        Hud::HudPicture picture;
        const float x = 0.5f * (static_cast<float>(width) - hud.Font().TextWidth(name));
        picture.lines.push_back(
            {name, static_cast<float>(static_cast<int>(x)), static_cast<float>(height / 2), nameColour});
        hud.Draw(picture, width, height);
        // The HUD leaves depth testing off; start-up leaves it on.
        glEnable(GL_DEPTH_TEST);
    }
}

void OpenGLRenderer::RenderFirstFrame()
{
    {
        const StartUpStep step("first frame");
        RenderFrame();
        // Drawn is not shown: the swap's copy to the window may still be queued.
        glFinish();
    }
    StartUpSteps& steps = StartUpSteps::Instance();
    steps.Finish();
    for (const std::string& line : steps.LogLines()) {
        LogEvent(line);
    }
    LogEvent(FinishAssetPreload());
}

} // namespace oru::quor::Renderer::OpenGL
