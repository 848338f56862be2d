#pragma once

struct GLFWwindow;
struct GLFWmonitor;

namespace oru::quor::App {

// The monitor that holds the larger part of the window, or the primary one
// when the window lies on none.
GLFWmonitor* MonitorOfWindow(GLFWwindow* window);

// Alt+Enter: a window goes fullscreen on its monitor at that monitor's current
// mode; a fullscreen window goes back to the size and place it had before.
void ToggleFullscreen(GLFWwindow* window);

// Before the settings are saved: a fullscreen window's settings hold the
// screen's size, but the size to save is the window's own, which it had
// before it went fullscreen.
void KeepWindowedSize(GLFWwindow* window);

} // namespace oru::quor::App
