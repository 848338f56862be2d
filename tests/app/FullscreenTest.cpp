/*
 * Takes one real GLFW window from windowed to fullscreen and back, and checks what
 * KeepWindowedSize leaves in the settings in both states. The steps depend on their order: the
 * place and size set at the start are what the second toggle must bring back. Sizes and positions
 * are read through WaitFor because they settle only as events arrive, while the window's monitor
 * is checked right after each toggle.
 */
#include "app/Fullscreen.h"
#include "config/Settings.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using oru::quor::App::KeepWindowedSize;
using oru::quor::App::MonitorOfWindow;
using oru::quor::App::ToggleFullscreen;

// The X server answers asynchronously: polls events until the condition holds or two seconds pass.
bool WaitFor(const std::function<bool()>& condition)
{
    // 200 rounds with 10 ms of sleep each make the two seconds; slow polls or conditions stretch
    // that.
    for (int i = 0; i < 200; ++i) {
        glfwPollEvents();
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct Rect {
    int x, y, width, height;
};

Rect Place(GLFWwindow* window)
{
    Rect r{};
    glfwGetWindowPos(window, &r.x, &r.y);
    glfwGetWindowSize(window, &r.width, &r.height);
    return r;
}

TEST(Fullscreen, AltEnterFillsTheScreenAtItsModeAndComesBackToTheSamePlace)
{
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    // Hints stay set between windows in GLFW, so this drops what an earlier test may have left.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(640, 360, "quorax fullscreen test", nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Away from the origin, so a window that came back at 0,0 would fail the last check.
    glfwSetWindowPos(window, 120, 90);
    ASSERT_TRUE(WaitFor([&] { return Place(window).x == 120 && Place(window).y == 90; }));

    GLFWmonitor* monitor = MonitorOfWindow(window);
    ASSERT_NE(monitor, nullptr);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    ASSERT_NE(mode, nullptr);

    ToggleFullscreen(window);
    EXPECT_EQ(glfwGetWindowMonitor(window), monitor);
    // Declared outside the lambda so that a failure prints the last size read.
    int width = 0;
    int height = 0;
    EXPECT_TRUE(WaitFor([&] {
        glfwGetFramebufferSize(window, &width, &height);
        return width == mode->width && height == mode->height;
    })) << width
        << "x" << height << " against the screen's " << mode->width << "x" << mode->height;

    // Quitting now saves the window's own size, not the screen's the frame loop
    // put into the settings.
    using oru::quor::IntSetting;
    auto& settings = oru::quor::Settings::Instance().intSettings;
    settings[IntSetting::ScreenWidth] = static_cast<std::uint32_t>(mode->width);
    settings[IntSetting::ScreenHeight] = static_cast<std::uint32_t>(mode->height);
    KeepWindowedSize(window);
    EXPECT_EQ(settings[IntSetting::ScreenWidth], 640u);
    EXPECT_EQ(settings[IntSetting::ScreenHeight], 360u);

    ToggleFullscreen(window);
    EXPECT_EQ(glfwGetWindowMonitor(window), nullptr);
    EXPECT_TRUE(WaitFor([&] {
        const Rect r = Place(window);
        return r.x == 120 && r.y == 90 && r.width == 640 && r.height == 360;
    })) << Place(window).x
        << "," << Place(window).y << " " << Place(window).width << "x" << Place(window).height;
    // Not fullscreen: the settings already hold the window's size and stay as they are.
    settings[IntSetting::ScreenWidth] = 700;
    // 700 differs from the window's 640, so a write here would show.
    KeepWindowedSize(window);
    EXPECT_EQ(settings[IntSetting::ScreenWidth], 700u);

    // A window that is gone, or none: nothing happens.
    ToggleFullscreen(nullptr);
    glfwDestroyWindow(window);
}

} // namespace
