/*
 * Switches a GLFW window between windowed and fullscreen and remembers its windowed place in
 * between. ToggleFullscreen fills windowedPlace on the way in and reads it on the way out;
 * KeepWindowedSize copies the stored size into the settings while the window is still fullscreen.
 */
#include "app/Fullscreen.h"

#include "config/Settings.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>

namespace oru::quor::App {

namespace {

// Where the window was before it went fullscreen.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// One place for the whole process, so it serves one window; all zero until the first switch to
// fullscreen.
WindowPlace windowedPlace;

// Length that two spans share, 0 when they lie apart. A window at 1800, 400 wide, shares 120 with
// a screen from 0 to 1920 and 280 with one from 1920 to 3840.
int Overlap(int start, int length, int otherStart, int otherLength)
{
    return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

} // namespace

GLFWmonitor* MonitorOfWindow(GLFWwindow* window)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &width, &height);
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* best = glfwGetPrimaryMonitor();
    long bestArea = 0;
    for (int i = 0; i < count; ++i) {
        int mx = 0;
        int my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode == nullptr) {
            continue;
        }
        const long area = static_cast<long>(Overlap(x, width, mx, mode->width)) * Overlap(y, height, my, mode->height);
        // Strictly greater, so equal areas keep the monitor listed first and no overlap at all
        // keeps the primary one.
        if (area > bestArea) {
            bestArea = area;
            best = monitors[i];
        }
    }
    return best;
}

void ToggleFullscreen(GLFWwindow* window)
{
    if (window == nullptr) {
        return;
    }
    if (glfwGetWindowMonitor(window) != nullptr) {
        const WindowPlace& p = windowedPlace;
        glfwSetWindowMonitor(window, nullptr, p.x, p.y, p.width, p.height, GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = MonitorOfWindow(window);
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
        return;
    }
    // Stored before the switch, because afterwards the window reports its fullscreen position and
    // size.
    WindowPlace& p = windowedPlace;
    glfwGetWindowPos(window, &p.x, &p.y);
    glfwGetWindowSize(window, &p.width, &p.height);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

} // namespace oru::quor::App

namespace oru::quor::App {

void KeepWindowedSize(GLFWwindow* window)
{
    const WindowPlace& p = windowedPlace;
    // A stored width or height of 0 means no switch has recorded a windowed size, so the settings
    // stay as they are.
    if (window == nullptr || glfwGetWindowMonitor(window) == nullptr || p.width <= 0 || p.height <= 0) {
        return;
    }
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::ScreenWidth] = static_cast<std::uint32_t>(p.width);
    settings.intSettings[IntSetting::ScreenHeight] = static_cast<std::uint32_t>(p.height);
}

} // namespace oru::quor::App
