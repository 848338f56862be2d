#include "app/InputBindings.h"

#include "app/Fullscreen.h"
#include "app/GameContext.h"
#include "app/KeyBindings.h"
#include "app/MenuActions.h"
#include "collision/CollisionManager.h"
#include "config/Settings.h"
#include "game/GameSession.h"
#include "world/Camera.h"
#include "render/OpenGLRenderer.h"
#include "tools/Log.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <optional>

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

// The menu's meaning of a key, if it has one.
std::optional<Hud::MenuKey> MenuKeyOf(int key)
{
    switch (key) {
    case GLFW_KEY_UP:
        return Hud::MenuKey::Up;
    case GLFW_KEY_DOWN:
        return Hud::MenuKey::Down;
    case GLFW_KEY_LEFT:
        return Hud::MenuKey::Left;
    case GLFW_KEY_RIGHT:
        return Hud::MenuKey::Right;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
        return Hud::MenuKey::Enter;
    case GLFW_KEY_ESCAPE:
        return Hud::MenuKey::Escape;
    case GLFW_KEY_BACKSPACE:
        return Hud::MenuKey::Backspace;
    case GLFW_KEY_TAB:
        return Hud::MenuKey::Tab;
    default:
        return std::nullopt;
    }
}

// While the menu is open the keys are the menu's; Alt+Enter still switches fullscreen.
void HandleMenuKey(GameContext& context, int key, int mods)
{
    if (key == GLFW_KEY_ENTER && (mods & GLFW_MOD_ALT) != 0) {
        if (context.renderer.WindowHandle() != nullptr) {
            ToggleFullscreen(context.renderer.WindowHandle());
        }
        return;
    }
    if (const std::optional<Hud::MenuKey> menuKey = MenuKeyOf(key)) {
        RunMenuCommand(context, context.renderer.Hud().menu.Press(*menuKey, context.settings));
    }
}

} // namespace

bool MenuIsOpen(const GameContext& context)
{
    return context.renderer.Hud().menu.IsOpen();
}

void HandleKey(GameContext& context, int key, int mods)
{
    if (MenuIsOpen(context)) {
        HandleMenuKey(context, key, mods);
        return;
    }
    if (const std::optional<World::Action> action = ActionOfKey(key, mods)) {
        HandleAction(context, *action);
    }
}

void HandleAction(GameContext& context, World::Action action)
{
    using World::Action;
    Renderer::OpenGL::OpenGLRenderer& renderer = context.renderer;
    switch (action) {
    case Action::Menu:
        OpenMenu(context);
        break;
    case Action::Fullscreen:
        if (renderer.WindowHandle() != nullptr) {
            ToggleFullscreen(renderer.WindowHandle());
        }
        break;
    case Action::Quit:
        if (renderer.WindowHandle() != nullptr) {
            glfwSetWindowShouldClose(renderer.WindowHandle(), GLFW_TRUE);
        }
        break;
    case Action::Fire:
        if (context.world.HasPlayer()) {
            context.world.Apply({World::WorldEvent::Kind::Fire, {}});
        }
        break;
    case Action::ToggleHud:
        renderer.Hud().state.shown = !renderer.Hud().state.shown;
        break;
    case Action::ResetCounters:
        context.world.Apply({World::WorldEvent::Kind::ResetCounters, {}});
        break;
    case Action::ReportStats:
        context.game.ReportStats();
        break;
    case Action::NewLevel:
        RecreateLevel(context);
        break;
    case Action::ReportCamera:
        if (const Renderer::OpenGL::Camera* camera = renderer.PlayerCamera()) {
            LogPlain(camera->GetParametersReport());
        }
        break;
    // The frame hands the switch to the world, between frames.
    case Action::FreeFly:
        Flip(context.settings, RenderToggle::FreeFly);
        break;
    case Action::ShowLights:
        Flip(context.settings, RenderToggle::ShowLights);
        break;
    case Action::AnimateLights:
        Flip(context.settings, RenderToggle::AnimateLights);
        break;
    case Action::DebugDraw:
        Flip(context.settings, RenderToggle::DebugDraw);
        break;
    case Action::NormalMapping:
        Flip(context.settings, RenderToggle::NormalMapping);
        break;
    case Action::NextShadowMode:
        NextShadowMode(context.settings);
        break;
    // Polled each frame.
    case Action::MoveForward:
    case Action::MoveBack:
    case Action::MoveLeft:
    case Action::MoveRight:
        break;
    }
}

void HandleMouseButton(GameContext& context, int button)
{
    // A click in the menu is the menu's, never a shot.
    if (MenuIsOpen(context)) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) {
            return;
        }
        double x = 0.0, y = 0.0;
        if (context.renderer.WindowHandle() != nullptr) {
            glfwGetCursorPos(context.renderer.WindowHandle(), &x, &y);
        }
        MenuButtonPressed(context, x, y);
        return;
    }
    if (const std::optional<World::Action> action = ActionOfButton(button)) {
        HandleAction(context, *action);
    }
}

void HandleCursorPosition(GameContext& context, double x, double y)
{
    // The free pointer moves over the menu and turns nothing.
    if (MenuIsOpen(context)) {
        MenuPointerMoved(context, x, y);
        return;
    }
    // Only the captured cursor looks around: before the window first has the
    // focus the pointer merely passes over it.
    GLFWwindow* window = context.renderer.WindowHandle();
    if (window != nullptr && glfwGetInputMode(window, GLFW_CURSOR) != GLFW_CURSOR_DISABLED) {
        return;
    }
    // The world turns by angles, whatever the sensitivity that made them.
    if (context.world.HasPlayer()) {
        const Renderer::OpenGL::Camera::Turn turn = context.world.Player().CursorTurn(x, y);
        context.world.Apply({World::WorldEvent::Kind::Look, turn});
    }
}

void HandleCursorEnter(GameContext& context, bool entered)
{
    // A window that appears under the pointer gets an enter event with the
    // pointer's place, while the captured cursor has been counting from the
    // window's centre: taken as a movement, it turned the first view away from
    // the door.
    Renderer::OpenGL::Camera* camera = context.renderer.PlayerCamera();
    if (entered && camera != nullptr) {
        camera->firstMouse = true;
    }
}

void HandleCharacter(GameContext& context, unsigned int codepoint)
{
    if (MenuIsOpen(context)) {
        context.renderer.Hud().menu.Type(static_cast<char32_t>(codepoint));
    }
}

void HandleFocus(GameContext& context, bool focused)
{

    // Away from the window the clock would run on: the game pauses in the menu.
    // A window that never had the focus loses none: X reports such a loss as
    // the window appears, before anyone could play.
    if (focused) {
        context.hadFocus = true;
        // The cursor is captured here, once the window has the focus, not when
        // the input is installed: GLFW captures a cursor set to be captured at
        // every focus gain and frees it at every loss, warping the pointer each
        // time, and the focus changes X reports as the window appears came in
        // one batch. The pointer's move from a warp then arrived after the next
        // warp and was read as a turn of the view: the first view jumped.
        if (!MenuIsOpen(context)) {
            CaptureCursor(context, true);
        }
    } else if (context.hadFocus && !MenuIsOpen(context)) {
        OpenMenu(context);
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
    GameContext* context = ContextOf(window);
    if (context == nullptr || action == GLFW_RELEASE) {
        return;
    }
    // A held arrow or Backspace repeats in the menu; everything else counts once.
    const bool repeats = key == GLFW_KEY_UP || key == GLFW_KEY_DOWN || key == GLFW_KEY_LEFT || key == GLFW_KEY_RIGHT ||
                         key == GLFW_KEY_BACKSPACE;
    if (action == GLFW_REPEAT && !(repeats && MenuIsOpen(*context))) {
        return;
    }
    HandleKey(*context, key, mods);
}

void CharCallback(GLFWwindow* window, unsigned int codepoint)
{
    if (GameContext* context = ContextOf(window)) {
        HandleCharacter(*context, codepoint);
    }
}

void WindowFocusCallback(GLFWwindow* window, int focused)
{
    if (GameContext* context = ContextOf(window)) {
        HandleFocus(*context, focused == GLFW_TRUE);
    }
}

void MouseButtonCallback(GLFWwindow* window, int button, int action, int /*mods*/)
{
    GameContext* context = ContextOf(window);
    if (context == nullptr) {
        return;
    }
    if (action == GLFW_PRESS) {
        HandleMouseButton(*context, button);
    } else if (action == GLFW_RELEASE && button == GLFW_MOUSE_BUTTON_LEFT) {
        MenuButtonReleased(*context);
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
    glfwSetCharCallback(window, CharCallback);
    glfwSetWindowFocusCallback(window, WindowFocusCallback);
    // Hidden over the window; captured once it has the focus (HandleFocus), when
    // cursor positions grow without bound, which mouse look relies on. Raw motion
    // stays off: GLFW drops raw events that come before the window has the focus,
    // and the first one that then arrives is the pointer's enter event, which
    // already carries the first real movement.
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

} // namespace oru::quor::App
