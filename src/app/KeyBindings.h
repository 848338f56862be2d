#pragma once

#include "world/Actions.h"

#include <optional>
#include <string_view>

struct GLFWwindow;

namespace oru::quor::App {

// The GLFW key code of a key name as GLFW names its keys without the GLFW_KEY_
// prefix ("W", "TAB", "F5", "KP_8", "LEFT_SHIFT"); null for an unknown name.
std::optional<int> KeyCodeOfName(std::string_view name);

// Keys and buttons become actions here, by the bindings table's defaults: the
// one place that knows device codes for what the player does.
// The action of a key press with its modifiers (Alt+Enter is Fullscreen).
std::optional<World::Action> ActionOfKey(int key, int mods);
// The action of a mouse button (GLFW's button number).
std::optional<World::Action> ActionOfButton(int button);
// Whether the action's key is held in the window now (movement is polled each frame).
bool ActionHeld(GLFWwindow* window, World::Action action);

} // namespace oru::quor::App
