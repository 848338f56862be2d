#pragma once

#include "world/ReplayCheck.h"

#include <chrono>

struct GLFWwindow;

namespace oru::quor::Renderer::OpenGL {
class OpenGLRenderer;
}

namespace oru::quor::App {

// A recorded game played back in the window, at the pace it was played: each
// drawn frame steps the world through every recorded frame whose time has come.
// Space (or Tab) pauses and resumes, Escape ends; nothing else is taken.
class ReplayWatch {
  public:
    ReplayWatch(World::Replay replay, Renderer::OpenGL::OpenGLRenderer& renderer);

    // Before the renderer builds the level: the world as the recording began,
    // and the floor the recording was played on.
    void PrepareWorld(World::GameWorld& world);
    // Hands the renderer the playback as its frame driver and the window the
    // keys above; the window must be open.
    void Install(GLFWwindow* window);
    void TogglePause();
    // Steps the world to the time the playback has reached.
    void Drive(World::GameWorld& world);

  private:
    double PlayedSeconds() const;

    World::ReplayPlayback playback;
    Renderer::OpenGL::OpenGLRenderer& renderer;
    GLFWwindow* window = nullptr;
    bool paused = false;
    bool started = false;
    std::chrono::steady_clock::time_point playStart{};
    std::chrono::steady_clock::time_point pauseStart{};
    std::chrono::steady_clock::duration pausedFor{};
    // The window stays a moment on the game's last picture before it closes.
    std::chrono::steady_clock::time_point endedAt{};
};

} // namespace oru::quor::App
