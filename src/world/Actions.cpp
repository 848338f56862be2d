/*
 * Keeps the default controls in one constant table, which serves both as the list to show and as
 * the source for looking up a single action. Row order is the display order; lookup compares the
 * action, so it does not depend on that order.
 */
#include "world/Actions.h"

#include <array>

namespace oru::quor::World {

namespace {

// The size is fixed by actionCount: a row too many does not compile, while a row too few leaves a
// last entry of MoveForward with empty texts.
constexpr std::array<ActionBinding, actionCount> bindings{{
    {Action::MoveForward, "W", "W", "walk forward (walls stop you, doors are gaps)"},
    {Action::MoveBack, "S", "S", "walk back"},
    {Action::MoveLeft, "A", "A", "step left"},
    {Action::MoveRight, "D", "D", "step right"},
    {Action::Fire, "MOUSE1", "Left mouse button", "shoot (reaches 25 units)"},
    {Action::Menu, "TAB", "Tab", "open or close the menu"},
    {Action::Quit, "ESCAPE", "Escape", "quit (settings are saved); in the menu: back"},
    {Action::Fullscreen, "ALT+ENTER", "Alt+Enter", "fullscreen on the window's monitor, and back"},
    {Action::ToggleHud, "F1", "F1", "show or hide the HUD"},
    {Action::ResetCounters, "F2", "F2", "reset shots and hits, remove the hit markers"},
    {Action::ReportStats, "F3", "F3", "print the statistics"},
    {Action::NewLevel, "F5", "F5", "new level"},
    {Action::ReportCamera, "F6", "F6", "write the camera position and angles to the log"},
    {Action::FreeFly, "F7", "F7", "free fly"},
    {Action::ShowLights, "F8", "F8", "show the lights"},
    {Action::AnimateLights, "F9", "F9", "animate the lights"},
    {Action::DebugDraw, "F10", "F10", "show collision boxes and model bounds"},
    {Action::NormalMapping, "F11", "F11", "normal mapping on/off"},
    {Action::NextShadowMode, "F12", "F12", "next shadow mode"},
}};

} // namespace

std::span<const ActionBinding> DefaultBindings()
{
    return bindings;
}

const ActionBinding& BindingOf(Action action)
{
    for (const ActionBinding& binding : bindings) {
        if (binding.action == action) {
            return binding;
        }
    }
    // A value without a row gets the first one, MoveForward, so the returned reference is valid
    // for any input.
    return bindings.front();
}

} // namespace oru::quor::World
