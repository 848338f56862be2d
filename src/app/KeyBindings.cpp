/*
 * Turns the key and button names of the world's bindings table into GLFW codes, and tells which
 * action a press means or whether an action is held. The first query resolves the whole table into
 * a fixed array; later ones scan that array and parse no names. A name that resolves to nothing
 * leaves the unknown key and button -1, which the queries skip, so such a binding never fires.
 * When two entries fit the same press, the earlier one in the table wins.
 */
#include "app/KeyBindings.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <array>
#include <span>
#include <string>
#include <utility>

namespace oru::quor::App {

namespace {

// Every key GLFW names, by the name after GLFW_KEY_.
constexpr std::pair<std::string_view, int> keyNames[] = {
    {"SPACE", GLFW_KEY_SPACE},
    {"APOSTROPHE", GLFW_KEY_APOSTROPHE},
    {"COMMA", GLFW_KEY_COMMA},
    {"MINUS", GLFW_KEY_MINUS},
    {"PERIOD", GLFW_KEY_PERIOD},
    {"SLASH", GLFW_KEY_SLASH},
    {"0", GLFW_KEY_0},
    {"1", GLFW_KEY_1},
    {"2", GLFW_KEY_2},
    {"3", GLFW_KEY_3},
    {"4", GLFW_KEY_4},
    {"5", GLFW_KEY_5},
    {"6", GLFW_KEY_6},
    {"7", GLFW_KEY_7},
    {"8", GLFW_KEY_8},
    {"9", GLFW_KEY_9},
    {"SEMICOLON", GLFW_KEY_SEMICOLON},
    {"EQUAL", GLFW_KEY_EQUAL},
    {"A", GLFW_KEY_A},
    {"B", GLFW_KEY_B},
    {"C", GLFW_KEY_C},
    {"D", GLFW_KEY_D},
    {"E", GLFW_KEY_E},
    {"F", GLFW_KEY_F},
    {"G", GLFW_KEY_G},
    {"H", GLFW_KEY_H},
    {"I", GLFW_KEY_I},
    {"J", GLFW_KEY_J},
    {"K", GLFW_KEY_K},
    {"L", GLFW_KEY_L},
    {"M", GLFW_KEY_M},
    {"N", GLFW_KEY_N},
    {"O", GLFW_KEY_O},
    {"P", GLFW_KEY_P},
    {"Q", GLFW_KEY_Q},
    {"R", GLFW_KEY_R},
    {"S", GLFW_KEY_S},
    {"T", GLFW_KEY_T},
    {"U", GLFW_KEY_U},
    {"V", GLFW_KEY_V},
    {"W", GLFW_KEY_W},
    {"X", GLFW_KEY_X},
    {"Y", GLFW_KEY_Y},
    {"Z", GLFW_KEY_Z},
    {"LEFT_BRACKET", GLFW_KEY_LEFT_BRACKET},
    {"BACKSLASH", GLFW_KEY_BACKSLASH},
    {"RIGHT_BRACKET", GLFW_KEY_RIGHT_BRACKET},
    {"GRAVE_ACCENT", GLFW_KEY_GRAVE_ACCENT},
    {"WORLD_1", GLFW_KEY_WORLD_1},
    {"WORLD_2", GLFW_KEY_WORLD_2},
    {"ESCAPE", GLFW_KEY_ESCAPE},
    {"ENTER", GLFW_KEY_ENTER},
    {"TAB", GLFW_KEY_TAB},
    {"BACKSPACE", GLFW_KEY_BACKSPACE},
    {"INSERT", GLFW_KEY_INSERT},
    {"DELETE", GLFW_KEY_DELETE},
    {"RIGHT", GLFW_KEY_RIGHT},
    {"LEFT", GLFW_KEY_LEFT},
    {"DOWN", GLFW_KEY_DOWN},
    {"UP", GLFW_KEY_UP},
    {"PAGE_UP", GLFW_KEY_PAGE_UP},
    {"PAGE_DOWN", GLFW_KEY_PAGE_DOWN},
    {"HOME", GLFW_KEY_HOME},
    {"END", GLFW_KEY_END},
    {"CAPS_LOCK", GLFW_KEY_CAPS_LOCK},
    {"SCROLL_LOCK", GLFW_KEY_SCROLL_LOCK},
    {"NUM_LOCK", GLFW_KEY_NUM_LOCK},
    {"PRINT_SCREEN", GLFW_KEY_PRINT_SCREEN},
    {"PAUSE", GLFW_KEY_PAUSE},
    {"F1", GLFW_KEY_F1},
    {"F2", GLFW_KEY_F2},
    {"F3", GLFW_KEY_F3},
    {"F4", GLFW_KEY_F4},
    {"F5", GLFW_KEY_F5},
    {"F6", GLFW_KEY_F6},
    {"F7", GLFW_KEY_F7},
    {"F8", GLFW_KEY_F8},
    {"F9", GLFW_KEY_F9},
    {"F10", GLFW_KEY_F10},
    {"F11", GLFW_KEY_F11},
    {"F12", GLFW_KEY_F12},
    {"F13", GLFW_KEY_F13},
    {"F14", GLFW_KEY_F14},
    {"F15", GLFW_KEY_F15},
    {"F16", GLFW_KEY_F16},
    {"F17", GLFW_KEY_F17},
    {"F18", GLFW_KEY_F18},
    {"F19", GLFW_KEY_F19},
    {"F20", GLFW_KEY_F20},
    {"F21", GLFW_KEY_F21},
    {"F22", GLFW_KEY_F22},
    {"F23", GLFW_KEY_F23},
    {"F24", GLFW_KEY_F24},
    {"F25", GLFW_KEY_F25},
    {"KP_0", GLFW_KEY_KP_0},
    {"KP_1", GLFW_KEY_KP_1},
    {"KP_2", GLFW_KEY_KP_2},
    {"KP_3", GLFW_KEY_KP_3},
    {"KP_4", GLFW_KEY_KP_4},
    {"KP_5", GLFW_KEY_KP_5},
    {"KP_6", GLFW_KEY_KP_6},
    {"KP_7", GLFW_KEY_KP_7},
    {"KP_8", GLFW_KEY_KP_8},
    {"KP_9", GLFW_KEY_KP_9},
    {"KP_DECIMAL", GLFW_KEY_KP_DECIMAL},
    {"KP_DIVIDE", GLFW_KEY_KP_DIVIDE},
    {"KP_MULTIPLY", GLFW_KEY_KP_MULTIPLY},
    {"KP_SUBTRACT", GLFW_KEY_KP_SUBTRACT},
    {"KP_ADD", GLFW_KEY_KP_ADD},
    {"KP_ENTER", GLFW_KEY_KP_ENTER},
    {"KP_EQUAL", GLFW_KEY_KP_EQUAL},
    {"LEFT_SHIFT", GLFW_KEY_LEFT_SHIFT},
    {"LEFT_CONTROL", GLFW_KEY_LEFT_CONTROL},
    {"LEFT_ALT", GLFW_KEY_LEFT_ALT},
    {"LEFT_SUPER", GLFW_KEY_LEFT_SUPER},
    {"RIGHT_SHIFT", GLFW_KEY_RIGHT_SHIFT},
    {"RIGHT_CONTROL", GLFW_KEY_RIGHT_CONTROL},
    {"RIGHT_ALT", GLFW_KEY_RIGHT_ALT},
    {"RIGHT_SUPER", GLFW_KEY_RIGHT_SUPER},
    {"MENU", GLFW_KEY_MENU},
};

// Matched in this exact case and stripped once: "ALT+ENTER" becomes "ENTER" with Alt required,
// while "Alt+ENTER" stays whole and names no key.
constexpr std::string_view altPrefix = "ALT+";
constexpr std::string_view mousePrefix = "MOUSE";

// MOUSE1 to MOUSE5 as GLFW's button numbers 0 to 4.
std::optional<int> ButtonOfName(std::string_view name)
{
    // Exactly one character may follow the prefix, so a bare "MOUSE" and "MOUSE10" both stop here.
    if (!name.starts_with(mousePrefix) || name.size() != mousePrefix.size() + 1) {
        return std::nullopt;
    }
    const char digit = name.back();
    if (digit < '1' || digit > '5') {
        return std::nullopt;
    }
    // The names count from 1 and GLFW from 0: "MOUSE3" gives '3' - '1' = 2.
    return GLFW_MOUSE_BUTTON_1 + (digit - '1');
}

// A binding's key or button as GLFW's code, with whether Alt is part of it.
struct BoundInput {
    // The action alone does not show that an entry is bound, since an unfilled one also says
    // MoveForward; key and button have to be checked as well. Resolve sets at most one of the two.
    World::Action action = World::Action::MoveForward;
    int key = GLFW_KEY_UNKNOWN;
    int button = -1;
    bool alt = false;
};

// Mouse names are tried first and return at once, so the Alt prefix counts only in front of a key:
// "ALT+MOUSE1" would end as an unknown key.
BoundInput Resolve(const World::ActionBinding& binding)
{
    BoundInput bound{binding.action};
    std::string_view name = binding.defaultKeys;
    if (const std::optional<int> button = ButtonOfName(name)) {
        bound.button = *button;
        return bound;
    }
    if (name.starts_with(altPrefix)) {
        bound.alt = true;
        name.remove_prefix(altPrefix.size());
    }
    bound.key = KeyCodeOfName(name).value_or(GLFW_KEY_UNKNOWN);
    return bound;
}

// The table's names read once: movement is asked for every frame. Nothing to
// destroy, so a key that comes in while the process ends still finds it.
const std::array<BoundInput, World::actionCount>& BoundInputs()
{
    static const std::array<BoundInput, World::actionCount> inputs = [] {
        std::array<BoundInput, World::actionCount> resolved{};
        const std::span<const World::ActionBinding> bindings = World::DefaultBindings();
        // Bounded by both sizes: with fewer bindings than actions the remaining entries stay
        // unbound, and with more the surplus is left out.
        for (std::size_t i = 0; i < resolved.size() && i < bindings.size(); ++i) {
            resolved[i] = Resolve(bindings[i]);
        }
        return resolved;
    }();
    return inputs;
}

} // namespace

// The comparison is exact, so "tab" finds nothing where "TAB" does.
std::optional<int> KeyCodeOfName(std::string_view name)
{
    for (const auto& [known, code] : keyNames) {
        if (known == name) {
            return code;
        }
    }
    return std::nullopt;
}

std::optional<World::Action> ActionOfKey(int key, int mods)
{
    const bool alt = (mods & GLFW_MOD_ALT) != 0;
    for (const BoundInput& bound : BoundInputs()) {
        // GLFW reports a key it cannot identify with the unknown code, which an unbound entry also
        // holds, so that code is ruled out before the comparison. Alt is demanded only where the
        // binding has it, and a plain binding fires with Alt down too: a plain "ENTER" placed
        // before "ALT+ENTER" in the table would take both presses.
        if (bound.key != GLFW_KEY_UNKNOWN && bound.key == key && (!bound.alt || alt)) {
            return bound.action;
        }
    }
    return std::nullopt;
}

std::optional<World::Action> ActionOfButton(int button)
{
    for (const BoundInput& bound : BoundInputs()) {
        // Key bindings hold button -1; the sign test keeps a negative argument from matching them.
        if (bound.button >= 0 && bound.button == button) {
            return bound.action;
        }
    }
    return std::nullopt;
}

bool ActionHeld(GLFWwindow* window, World::Action action)
{
    if (window == nullptr) {
        return false;
    }
    for (const BoundInput& bound : BoundInputs()) {
        // The first entry for the action decides alone; a second one for the same action would not
        // be looked at.
        if (bound.action != action) {
            continue;
        }
        if (bound.button >= 0) {
            return glfwGetMouseButton(window, bound.button) == GLFW_PRESS;
        }
        // The unknown code is not a key glfwGetKey accepts, so it is tested first and the call is
        // skipped. The state returned is the last one GLFW's event processing recorded.
        return bound.key != GLFW_KEY_UNKNOWN && glfwGetKey(window, bound.key) == GLFW_PRESS;
    }
    return false;
}

} // namespace oru::quor::App
