#pragma once

#include "world/Actions.h"

struct GLFWwindow;

namespace oru::quor::App {

struct GameContext;

// What the keys, the mouse and the window's size change, given the game context.
// The GLFW callbacks below find the context through the window's user pointer
// and call these; they run inside event polling, between two frames.
// Keys outside the menu and mouse buttons become actions (KeyBindings.h).
void HandleKey(GameContext& context, int key, int mods);
// What the player asked for, whichever key or button asked it.
void HandleAction(GameContext& context, World::Action action);
void HandleMouseButton(GameContext& context, int button);
// Only a captured cursor turns the view.
void HandleCursorPosition(GameContext& context, double x, double y);
// The pointer entering the window reports where it is on the screen, not a
// movement: the next cursor position only becomes the camera's reference point.
void HandleCursorEnter(GameContext& context, bool entered);
// Tab opens the menu; while it is open keys, the pointer, clicks and typed
// characters are the menu's, and nothing turns the view or shoots.
bool MenuIsOpen(const GameContext& context);
void HandleCharacter(GameContext& context, unsigned int codepoint);
// Gaining the focus captures the cursor unless the menu is open; losing it in
// play opens the menu, which pauses the game.
void HandleFocus(GameContext& context, bool focused);

// GLFW callbacks; without a context (no user pointer) they do nothing.
void FramebufferSizeCallback(GLFWwindow* window, int width, int height);
void CursorPositionCallback(GLFWwindow* window, double x, double y);
void CursorEnterCallback(GLFWwindow* window, int entered);
void ScrollCallback(GLFWwindow* window, double xOffset, double yOffset);
// Only presses count, and in the menu the repeats of arrows and Backspace.
void KeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
// Presses; the left button's release ends a slider's drag in the menu.
void MouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
void CharCallback(GLFWwindow* window, unsigned int codepoint);
void WindowFocusCallback(GLFWwindow* window, int focused);

// Makes context the window's user pointer, installs the callbacks in the order
// above, then hides the cursor; the focus captures it.
void InstallInputCallbacks(GLFWwindow* window, GameContext& context);

} // namespace oru::quor::App
