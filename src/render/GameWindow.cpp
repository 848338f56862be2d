/*
 * Opens the window and its GL context and settles how large a picture may be, in two stages. Open
 * fits the configured size to the monitor before a context exists; PictureSizeProblem then asks
 * the driver for its limits, which needs the context Open made current, and leaves the longest
 * side in largestPictureSide. The frame loop later cuts a resized framebuffer to that side with
 * ClampedPicture. ShouldClose and SwapAndPoll need the handle that Open sets.
 */
#include "render/GameWindow.h"

#include "config/Settings.h"
#include "tools/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>

namespace oru::quor::Renderer::OpenGL {

namespace {

// What to do when GLFW cannot start: almost always there is no display to
// open a window on (a server, a container, a remote shell).
std::string NoDisplayHint()
{
    // An empty variable counts as unset. When just one is set, the message still names both, and a
    // missing one becomes an empty text because std::string cannot be built from a null pointer.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool anyDisplay = (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
    const std::string which = anyDisplay ? "the display (DISPLAY=" + std::string(x11 != nullptr ? x11 : "") +
                                               " WAYLAND_DISPLAY=" + std::string(wayland != nullptr ? wayland : "") +
                                               ") cannot be opened"
                                         : "DISPLAY and WAYLAND_DISPLAY are not set";
    return "ERROR: no display: " + which +
           ". To play without one, ./run.sh plays a scripted round in a virtual X server (Xvfb)";
}

} // namespace

GameWindow::~GameWindow()
{
    // Terminating also destroys the window and its context, so handle needs no destroy call of its
    // own.
    glfwTerminate();
}

void GameWindow::Open(const std::string& title, void* userPointer)
{
    if (glfwInit() != GLFW_TRUE) {
        ReportError("ERROR: GLFW init not succesfull");
        EndStartUp(NoDisplayHint());
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);

    const auto& settings = Settings::Instance();
    // GLFW refuses a size of 0 (and a stored size beyond INT_MAX, which turns negative here).
    const PictureSize wanted{static_cast<int>(settings.intSettings.at(IntSetting::ScreenWidth)),
                             static_cast<int>(settings.intSettings.at(IntSetting::ScreenHeight))};
    // No larger than the monitor it opens on; the size the window gets is the one saved.
    PictureSize screen{0, 0};
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            screen = {mode->width, mode->height};
        }
    }
    // With no monitor or video mode screen stays 0x0, which leaves the wanted size as it is, so no
    // warning follows.
    picture = FittedToScreen(wanted, screen);
    if (picture.width != wanted.width || picture.height != wanted.height) {
        ReportError("WARNING: a window of " + std::to_string(wanted.width) + "x" + std::to_string(wanted.height) +
                    " pixels is larger than the screen's " + std::to_string(screen.width) + "x" +
                    std::to_string(screen.height) + "; it opens at " + std::to_string(picture.width) + "x" +
                    std::to_string(picture.height));
    }
    handle = glfwCreateWindow(picture.width, picture.height, title.c_str(), nullptr, nullptr);
    if (handle == nullptr) {
        glfwTerminate();
        EndStartUp("ERROR: failed to create GLFW window");
    }
    // The framebuffer is measured in pixels, the window in screen coordinates; on a scaled display
    // the two differ, so the size is asked for instead of copied from picture.
    glfwGetFramebufferSize(handle, &framebuffer.width, &framebuffer.height);
    glfwMakeContextCurrent(handle);
    glfwSetWindowUserPointer(handle, userPointer);

    // The swap interval applies to the current context, so this comes after
    // glfwMakeContextCurrent. With VSync on, the default interval stays.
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

void GameWindow::SwapAndPoll()
{
    glfwSwapBuffers(handle);
    glfwPollEvents();
}

std::string GameWindow::PictureSizeProblem()
{
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    largestPictureSide =
        std::min({static_cast<int>(largestScreenSide), static_cast<int>(maxTexture), static_cast<int>(maxRenderbuffer),
                  static_cast<int>(maxViewport[0]), static_cast<int>(maxViewport[1])});
    return OpenGL::PictureSizeProblem(picture, maxTexture, maxRenderbuffer);
}

PictureSize FittedToScreen(const PictureSize& wanted, const PictureSize& screen)
{
    if (screen.width <= 0 || screen.height <= 0) {
        return wanted;
    }
    // Each side is cut by itself, so the shape can change: 2560x900 on a 1920x1080 screen becomes
    // 1920x900.
    return {std::min(wanted.width, screen.width), std::min(wanted.height, screen.height)};
}

PictureSize ClampedPicture(const PictureSize& size, int largest)
{
    // std::clamp needs an upper bound no lower than its lower one, so a limit below 1 counts as 1.
    // With a limit of 16384, 20000x900 becomes 16384x900.
    const int side = std::max(largest, 1);
    return {std::clamp(size.width, 1, side), std::clamp(size.height, 1, side)};
}

std::string PictureSizeProblem(const PictureSize& picture, int maxTexture, int maxRenderbuffer)
{
    // The smaller limit rules: with 16384 and 8192, a 10000x1000 picture is refused and the
    // message names 8192.
    const int limit = std::min(maxTexture, maxRenderbuffer);
    if (picture.width <= limit && picture.height <= limit) {
        return {};
    }
    return "ERROR: window size " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
           " is larger than this graphics driver can draw (at most " + std::to_string(limit) + " per side)";
}

} // namespace oru::quor::Renderer::OpenGL
