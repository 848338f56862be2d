#include "app/InputBindings.h"

#include "app/Fullscreen.h"
#include "audio/GameSounds.h"
#include "collision/CollisionManager.h"
#include "collision/GameStats.h"
#include "config/Settings.h"
#include "render/Camera.h"
#include "render/OpenGLRenderer.h"
#include "tools/Log.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <iostream>

namespace oru::quor::App {

std::shared_ptr<Renderer::OpenGL::Camera> inputCamera;
std::shared_ptr<Collision::CollisionManager> inputCollisionManager;
Audio::GameSounds* inputSounds = nullptr;

namespace {

void Flip(RenderToggle toggle)
{
    bool& value = Settings::Instance().renderToggles.at(toggle);
    value = !value;
}

void NextShadowMode()
{
    std::uint32_t& mode = Settings::Instance().shadowMode;
    mode = mode < 3 ? mode + 1 : 0;
}

// The renderer is the window's user pointer; null without a window.
Renderer::OpenGL::OpenGLRenderer* RendererOf(GLFWwindow* window)
{
    return window != nullptr ? static_cast<Renderer::OpenGL::OpenGLRenderer*>(glfwGetWindowUserPointer(window))
                             : nullptr;
}

// The HUD's message line repeats what the console and the log say.
void SayOnHud(GLFWwindow* window, std::string text)
{
    if (auto* renderer = RendererOf(window)) {
        renderer->hud.state.Say(std::move(text));
    }
}

void ClearHitMarkers()
{
    if (inputCollisionManager) {
        inputCollisionManager->raycastCallback.hits.clear();
    }
}

void ResetGameStats(GLFWwindow* window)
{
    const std::string message = "Clear Hits / Reset Game Stats";
    LogPlain(message);
    ClearHitMarkers();
    Collision::GameStats::Instance().ResetCounters();
    SayOnHud(window, message);
}

void ReportGameStats(GLFWwindow* window)
{
    const std::string report = "Game Stats " + Collision::GameStats::Instance().GetStatsString();
    LogPlain(report);
    std::cout << report << std::endl;
    SayOnHud(window, report);
}

void RecreateLevel(GLFWwindow* window)
{
    LogPlain("Recreating Geometry");
    auto* renderer = RendererOf(window);
    if (renderer != nullptr) {
        renderer->RecreateGeometry();
        renderer->hud.state.Say("New level, seed " +
                                std::to_string(Settings::Instance().intSettings.at(IntSetting::RngSeed)));
    }
    // The captured cursor goes on counting from where it was, not from the centre
    // the camera's reference point returns to: the next position only becomes the
    // reference, so the new level's first view still faces its door.
    if (inputCamera) {
        inputCamera->firstMouse = true;
    }
    ClearHitMarkers();
    if (inputSounds != nullptr) {
        inputSounds->PlayNewLevel();
    }
}

} // namespace

void FramebufferSizeCallback(GLFWwindow* window, int width, int height)
{
    // The renderer is the window's user pointer.
    auto* renderer =
        window != nullptr ? static_cast<Renderer::OpenGL::OpenGLRenderer*>(glfwGetWindowUserPointer(window)) : nullptr;
    if (renderer != nullptr) {
        renderer->ResizeViewport(width, height);
    }
}

void CursorPositionCallback(GLFWwindow* /*window*/, double x, double y)
{
    if (inputCamera) {
        inputCamera->ProcessMouseMovement(x, y);
    }
}

void CursorEnterCallback(GLFWwindow* /*window*/, int entered)
{
    // A window that appears under the pointer gets an enter event with the
    // pointer's place, while the captured cursor has been counting from the
    // window's centre: taken as a movement, it turned the first view away from
    // the door.
    if (entered == GLFW_TRUE && inputCamera) {
        inputCamera->firstMouse = true;
    }
}

void ScrollCallback(GLFWwindow* /*window*/, double /*xOffset*/, double /*yOffset*/)
{
    // The mouse wheel changes nothing, the field of view included.
}

void KeyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int mods)
{
    if (action != GLFW_PRESS) {
        return;
    }
    switch (key) {
    case GLFW_KEY_ENTER:
        if ((mods & GLFW_MOD_ALT) != 0) {
            ToggleFullscreen(window);
        }
        break;
    case GLFW_KEY_ESCAPE:
        glfwSetWindowShouldClose(window, GLFW_TRUE);
        break;
    case GLFW_KEY_F1:
        if (auto* renderer = RendererOf(window)) {
            renderer->hud.state.shown = !renderer->hud.state.shown;
        }
        break;
    case GLFW_KEY_F2:
        ResetGameStats(window);
        break;
    case GLFW_KEY_F3:
        ReportGameStats(window);
        break;
    case GLFW_KEY_F5:
        RecreateLevel(window);
        break;
    case GLFW_KEY_F6:
        if (inputCamera) {
            LogPlain(inputCamera->GetParametersReport());
        }
        break;
    case GLFW_KEY_F7:
        Flip(RenderToggle::FreeFly);
        break;
    case GLFW_KEY_F8:
        Flip(RenderToggle::ShowLights);
        break;
    case GLFW_KEY_F9:
        Flip(RenderToggle::AnimateLights);
        break;
    case GLFW_KEY_F10:
        Flip(RenderToggle::DebugDraw);
        break;
    case GLFW_KEY_F11:
        Flip(RenderToggle::NormalMapping);
        break;
    case GLFW_KEY_F12:
        NextShadowMode();
        break;
    default:
        break;
    }
}

void MouseButtonCallback(GLFWwindow* /*window*/, int button, int action, int /*mods*/)
{
    if (button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_PRESS) {
        return;
    }
    if (inputCollisionManager && inputCamera) {
        inputCollisionManager->Shoot(inputCamera->position, inputCamera->front);
    }
}

void InstallInputCallbacks(GLFWwindow* window)
{
    glfwSetFramebufferSizeCallback(window, FramebufferSizeCallback);
    glfwSetCursorPosCallback(window, CursorPositionCallback);
    glfwSetCursorEnterCallback(window, CursorEnterCallback);
    glfwSetScrollCallback(window, ScrollCallback);
    glfwSetKeyCallback(window, KeyCallback);
    glfwSetMouseButtonCallback(window, MouseButtonCallback);
    // Hidden and captured: cursor positions grow without bound, which mouse look relies on.
    // Raw motion stays off: GLFW drops raw events that come before the window has
    // the focus, and the first one that then arrives is the pointer's enter event,
    // which already carries the first real movement.
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
}

} // namespace oru::quor::App
