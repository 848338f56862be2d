#include "app/InputBindings.h"

#include "config/Settings.h"
#include "render/Camera.h"
#include "render/OpenGLRenderer.h"
#include "tools/Log.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace oru::quor::App {

std::shared_ptr<Renderer::OpenGL::Camera> inputCamera;
std::shared_ptr<Collision::CollisionManager> inputCollisionManager;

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

} // namespace

void FramebufferSizeCallback(GLFWwindow* /*window*/, int width, int height)
{
    Renderer::OpenGL::OpenGLRenderer::ResizeViewport(width, height);
}

void CursorPositionCallback(GLFWwindow* /*window*/, double x, double y)
{
    if (inputCamera) {
        inputCamera->ProcessMouseMovement(x, y);
    }
}

void ScrollCallback(GLFWwindow* /*window*/, double /*xOffset*/, double /*yOffset*/)
{
    // The mouse wheel changes nothing, the field of view included.
}

void KeyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/)
{
    if (action != GLFW_PRESS) {
        return;
    }
    switch (key) {
    case GLFW_KEY_ESCAPE:
        glfwSetWindowShouldClose(window, GLFW_TRUE);
        break;
    case GLFW_KEY_F2:
    case GLFW_KEY_F3:
    case GLFW_KEY_F5:
        // Statistics reset and report, and regeneration, arrive with the game
        // statistics and the level; until then these keys do nothing.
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

void MouseButtonCallback(GLFWwindow* /*window*/, int /*button*/, int /*action*/, int /*mods*/)
{
    // The left button shoots once targets and the collision world exist.
}

void InstallInputCallbacks(GLFWwindow* window)
{
    glfwSetFramebufferSizeCallback(window, FramebufferSizeCallback);
    glfwSetCursorPosCallback(window, CursorPositionCallback);
    glfwSetScrollCallback(window, ScrollCallback);
    glfwSetKeyCallback(window, KeyCallback);
    glfwSetMouseButtonCallback(window, MouseButtonCallback);
    // Hidden and captured: cursor positions grow without bound, which mouse look relies on.
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
}

} // namespace oru::quor::App
