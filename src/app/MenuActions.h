#pragma once

#include "hud/Menu.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct GLFWwindow;

namespace oru::quor::App {

struct GameContext;

// Opens the menu: the game pauses, the personal bests are read again, and the
// cursor is released and shown. Logs "Menu opened". Nothing when it is open.
void OpenMenu(GameContext& context);
// Closes it: the cursor is captured again, without the capture's jump turning
// the view, and the game goes on. Logs "Menu closed". Nothing when it is closed.
void CloseMenu(GameContext& context);
// Captures the cursor for mouse look (hidden, held in the window) or frees it
// (shown); after a capture the next position only sets the camera's reference.
void CaptureCursor(GameContext& context, bool captured);
// F5 and the menu's New level: logs "Recreating Geometry", builds the next level
// (of seed when given, else as the settings choose) and tells the game.
void RecreateLevel(GameContext& context, std::optional<std::uint32_t> seed = std::nullopt);
// Does what the menu asked for.
void RunMenuCommand(GameContext& context, const Hud::MenuCommand& command);
// The setting with this file key changed: it takes effect now and the settings
// are saved at once.
void ApplySetting(GameContext& context, std::string_view key);

// The pointer moved to (x, y), window coordinates, while the menu is open:
// hover, or a drag of the slider held since the press.
void MenuPointerMoved(GameContext& context, double x, double y);
void MenuButtonPressed(GameContext& context, double x, double y);
void MenuButtonReleased(GameContext& context);

} // namespace oru::quor::App
