#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace oru::quor::World {

// What the player can ask of the game, whatever device asked it. Keys and
// buttons become actions through one bindings table; the world, the menu and
// the replays see actions, never device codes.
enum class Action : std::uint8_t {
    MoveForward,
    MoveBack,
    MoveLeft,
    MoveRight,
    Fire,
    Menu,
    Quit,
    Fullscreen,
    ToggleHud,
    ResetCounters,
    ReportStats,
    NewLevel,
    ReportCamera,
    FreeFly,
    ShowLights,
    AnimateLights,
    DebugDraw,
    NormalMapping,
    NextShadowMode,
};

// One row of the bindings table: the action, the keys it has unless the player
// says otherwise (key names as GLFW names its keys without the GLFW_KEY_
// prefix, MOUSE1 for the left button, a modifier before a plus), how the
// controls page and the manual write those keys, and what the action does.
struct ActionBinding {
    Action action;
    std::string_view defaultKeys;
    std::string_view shownKeys;
    std::string_view description;
};

inline constexpr std::size_t actionCount = 19;

// Every action once, in the order the controls page lists them.
std::span<const ActionBinding> DefaultBindings();

// The row of an action.
const ActionBinding& BindingOf(Action action);

// The four actions held while the frame moves the player.
constexpr bool IsMovement(Action action)
{
    return action == Action::MoveForward || action == Action::MoveBack || action == Action::MoveLeft ||
           action == Action::MoveRight;
}

} // namespace oru::quor::World
