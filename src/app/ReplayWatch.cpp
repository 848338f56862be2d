/*
 * Plays a recorded game by the steady clock, driven by the renderer's frames. PrepareWorld comes
 * before the level is built and Install once the window is open; after that Drive turns the time
 * played, less the pauses, into recorded frames to step. The callbacks find the object through the
 * window's user pointer and the frame driver holds its address, so it must neither move nor go
 * while they are in use.
 */
#include "app/ReplayWatch.h"

#include "render/OpenGLRenderer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <utility>

namespace oru::quor::App {

namespace {

constexpr std::chrono::seconds lingerAtEnd{2};

ReplayWatch* WatchOf(GLFWwindow* window)
{
    return static_cast<ReplayWatch*>(glfwGetWindowUserPointer(window));
}

void WatchKeyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/)
{
    ReplayWatch* watch = WatchOf(window);
    if (watch == nullptr || action != GLFW_PRESS) {
        return;
    }
    if (key == GLFW_KEY_ESCAPE) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    } else if (key == GLFW_KEY_SPACE || key == GLFW_KEY_TAB) {
        watch->TogglePause();
    }
}

} // namespace

ReplayWatch::ReplayWatch(World::Replay replay, Renderer::OpenGL::OpenGLRenderer& gameRenderer)
    : playback(std::move(replay)), renderer(gameRenderer)
{
}

void ReplayWatch::PrepareWorld(World::GameWorld& world)
{
    playback.PrepareWorld(world);
    const World::LevelRequest level = playback.Level();
    renderer.SetFirstLevel(level.ordinaryRooms, level.seed);
}

void ReplayWatch::Install(GLFWwindow* handle)
{
    window = handle;
    renderer.Hud().state.hintText = "Replay: Space pauses, Escape ends";
    renderer.SetFrameDriver([this](World::GameWorld& world) { Drive(world); });
    glfwSetWindowUserPointer(window, this);
    glfwSetKeyCallback(window, WatchKeyCallback);
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int width, int height) {
        if (ReplayWatch* watch = WatchOf(w)) {
            watch->renderer.ResizeViewport(width, height);
        }
    });
}

void ReplayWatch::TogglePause()
{
    const auto now = std::chrono::steady_clock::now();
    if (paused) {
        // A pause from second 10 to second 15 adds 5, so at second 20 PlayedSeconds gives 15.
        pausedFor += now - pauseStart;
    } else {
        pauseStart = now;
    }
    paused = !paused;
    // The message stays while the playback, and the HUD's clock with it, stands.
    renderer.Hud().state.Say(paused ? "Paused: Space goes on" : "");
}

double ReplayWatch::PlayedSeconds() const
{
    // During a pause the clock is read as pauseStart, so the result stands still and Drive finds
    // no further frame due.
    const auto now = paused ? pauseStart : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(now - playStart - pausedFor).count();
}

void ReplayWatch::Drive(World::GameWorld& world)
{
    if (!started) {
        started = true;
        playStart = std::chrono::steady_clock::now();
        // The first recorded frame at once: the picture starts where the game did.
        playback.StepFrame(world);
        return;
    }
    const double reached = playback.FirstFrameTime() + PlayedSeconds();
    // A slow draw can leave several recorded frames due; they are stepped in order until the
    // playback has caught up.
    while (!playback.AtEnd() && playback.NextFrameTime() <= reached) {
        playback.StepFrame(world);
    }
    if (playback.AtEnd() && window != nullptr) {
        const auto now = std::chrono::steady_clock::now();
        // The default time point means the end has not been seen yet; the first call there stores
        // the time and later ones measure from it.
        if (endedAt == std::chrono::steady_clock::time_point{}) {
            endedAt = now;
        } else if (now - endedAt >= lingerAtEnd) {
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        }
    }
}

} // namespace oru::quor::App
