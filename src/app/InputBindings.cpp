#include "app/InputBindings.h"

#include "app/Fullscreen.h"
#include "app/GameContext.h"
#include "collision/CollisionManager.h"
#include "config/Settings.h"
#include "game/GameSession.h"
#include "render/Camera.h"
#include "render/OpenGLRenderer.h"
#include "tools/Log.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace oru::quor::App {

namespace {

void Flip(Settings& settings, RenderToggle toggle)
{
    bool& value = settings.renderToggles.at(toggle);
    value = !value;
}

void NextShadowMode(Settings& settings)
{
    std::uint32_t& mode = settings.shadowMode;
    mode = mode < 3 ? mode + 1 : 0;
}

GameContext* ContextOf(GLFWwindow* window)
{
    return window != nullptr ? static_cast<GameContext*>(glfwGetWindowUserPointer(window)) : nullptr;
}

void RecreateLevel(GameContext& context)
{
    LogPlain("Recreating Geometry");
    Renderer::OpenGL::OpenGLRenderer& renderer = context.renderer;
    renderer.RecreateGeometry();
    // The captured cursor goes on counting from where it was, not from the centre
    // the camera's reference point returns to: the next position only becomes the
    // reference, so the new level's first view still faces its door.
    if (renderer.camera) {
        renderer.camera->firstMouse = true;
    }
    context.game.AnnounceNewLevel();
}

} // namespace

void HandleKey(GameContext& context, int key, int mods)
{
    Renderer::OpenGL::OpenGLRenderer& renderer = context.renderer;
    switch (key) {
    case GLFW_KEY_ENTER:
        if ((mods & GLFW_MOD_ALT) != 0 && renderer.window.handle != nullptr) {
            ToggleFullscreen(renderer.window.handle);
        }
        break;
    case GLFW_KEY_ESCAPE:
        if (renderer.window.handle != nullptr) {
            glfwSetWindowShouldClose(renderer.window.handle, GLFW_TRUE);
        }
        break;
    case GLFW_KEY_F1:
        renderer.hud.state.shown = !renderer.hud.state.shown;
        break;
    case GLFW_KEY_F2:
        context.game.ResetCounters();
        break;
    case GLFW_KEY_F3:
        context.game.ReportStats();
        break;
    case GLFW_KEY_F5:
        RecreateLevel(context);
        break;
    case GLFW_KEY_F6:
        if (renderer.camera) {
            LogPlain(renderer.camera->GetParametersReport());
        }
        break;
    case GLFW_KEY_F7:
        Flip(context.settings, RenderToggle::FreeFly);
        break;
    case GLFW_KEY_F8:
        Flip(context.settings, RenderToggle::ShowLights);
        break;
    case GLFW_KEY_F9:
        Flip(context.settings, RenderToggle::AnimateLights);
        break;
    case GLFW_KEY_F10:
        Flip(context.settings, RenderToggle::DebugDraw);
        break;
    case GLFW_KEY_F11:
        Flip(context.settings, RenderToggle::NormalMapping);
        break;
    case GLFW_KEY_F12:
        NextShadowMode(context.settings);
        break;
    default:
        break;
    }
}

void HandleMouseButton(GameContext& context, int button)
{
    if (button != GLFW_MOUSE_BUTTON_LEFT) {
        return;
    }
    Renderer::OpenGL::OpenGLRenderer& renderer = context.renderer;
    if (renderer.collisionManager && renderer.camera) {
        const Renderer::OpenGL::Camera& camera = *renderer.camera;
        context.game.Shoot(camera.position, renderer.collisionManager->Shoot(camera.position, camera.front));
    }
}

void HandleCursorPosition(GameContext& context, double x, double y)
{
    if (context.renderer.camera) {
        context.renderer.camera->ProcessMouseMovement(x, y);
    }
}

void HandleCursorEnter(GameContext& context, bool entered)
{
    // A window that appears under the pointer gets an enter event with the
    // pointer's place, while the captured cursor has been counting from the
    // window's centre: taken as a movement, it turned the first view away from
    // the door.
    if (entered && context.renderer.camera) {
        context.renderer.camera->firstMouse = true;
    }
}

void FramebufferSizeCallback(GLFWwindow* window, int width, int height)
{
    if (GameContext* context = ContextOf(window)) {
        context->renderer.ResizeViewport(width, height);
    }
}

void CursorPositionCallback(GLFWwindow* window, double x, double y)
{
    if (GameContext* context = ContextOf(window)) {
        HandleCursorPosition(*context, x, y);
    }
}

void CursorEnterCallback(GLFWwindow* window, int entered)
{
    if (GameContext* context = ContextOf(window)) {
        HandleCursorEnter(*context, entered == GLFW_TRUE);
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
    if (GameContext* context = ContextOf(window)) {
        HandleKey(*context, key, mods);
    }
}

void MouseButtonCallback(GLFWwindow* window, int button, int action, int /*mods*/)
{
    if (action != GLFW_PRESS) {
        return;
    }
    if (GameContext* context = ContextOf(window)) {
        HandleMouseButton(*context, button);
    }
}

void InstallInputCallbacks(GLFWwindow* window, GameContext& context)
{
    glfwSetWindowUserPointer(window, &context);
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
