#include "render/GameWindow.h"

#include "config/Settings.h"
#include "tools/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>

namespace oru::quor::Renderer::OpenGL {

GameWindow::~GameWindow()
{
    glfwTerminate();
}

void GameWindow::Open(const std::string& title, void* userPointer)
{
    if (glfwInit() != GLFW_TRUE) {
        EndStartUp("ERROR: GLFW init not succesfull");
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);

    const auto& settings = Settings::Instance();
    // GLFW refuses a size of 0 (and a stored size beyond INT_MAX, which turns negative here).
    picture.width = static_cast<int>(settings.intSettings.at(IntSetting::ScreenWidth));
    picture.height = static_cast<int>(settings.intSettings.at(IntSetting::ScreenHeight));
    handle = glfwCreateWindow(picture.width, picture.height, title.c_str(), nullptr, nullptr);
    if (handle == nullptr) {
        glfwTerminate();
        EndStartUp("ERROR: failed to create GLFW window");
    }
    glfwGetFramebufferSize(handle, &framebuffer.width, &framebuffer.height);
    glfwMakeContextCurrent(handle);
    glfwSetWindowUserPointer(handle, userPointer);

    if (!settings.boolSettings.at(BoolSetting::VSync)) {
        glfwSwapInterval(0);
    }
}

void GameWindow::SetTitle(const std::string& title)
{
    if (handle != nullptr) {
        glfwSetWindowTitle(handle, title.c_str());
    }
}

bool GameWindow::ShouldClose() const
{
    return glfwWindowShouldClose(handle) != 0;
}

bool GameWindow::KeyHeld(int key) const
{
    return glfwGetKey(handle, key) == GLFW_PRESS;
}

void GameWindow::SwapAndPoll()
{
    glfwSwapBuffers(handle);
    glfwPollEvents();
}

std::string GameWindow::PictureSizeProblem() const
{
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    return OpenGL::PictureSizeProblem(picture, maxTexture, maxRenderbuffer);
}

std::string PictureSizeProblem(const PictureSize& picture, int maxTexture, int maxRenderbuffer)
{
    const int limit = std::min(maxTexture, maxRenderbuffer);
    if (picture.width <= limit && picture.height <= limit) {
        return {};
    }
    return "ERROR: window size " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
           " is larger than this graphics driver can draw (at most " + std::to_string(limit) + " per side)";
}

} // namespace oru::quor::Renderer::OpenGL
