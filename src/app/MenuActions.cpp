#include "app/MenuActions.h"

#include "app/Fullscreen.h"
#include "app/GameContext.h"
#include "audio/GameSounds.h"
#include "config/Settings.h"
#include "game/GameHistory.h"
#include "game/GameSession.h"
#include "hud/MenuLayout.h"
#include "hud/PersonalBests.h"
#include "world/Camera.h"
#include "render/OpenGLRenderer.h"
#include "tools/Log.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <optional>

namespace oru::quor::App {

namespace {

Hud::Menu& MenuOf(GameContext& context)
{
    return context.renderer.Hud().menu;
}

// The menu as the last frame drew it, in framebuffer pixels, and the pointer's
// place in the same pixels.
struct PointerOnMenu {
    Hud::MenuPicture laid;
    double x = 0.0;
    double y = 0.0;
};

std::optional<PointerOnMenu> LayOut(GameContext& context, double x, double y)
{
    Renderer::OpenGL::OpenGLRenderer& renderer = context.renderer;
    GLFWwindow* window = renderer.WindowHandle();
    if (window == nullptr || !renderer.Hud().Loaded()) {
        return std::nullopt;
    }
    int fbWidth = 0, fbHeight = 0, width = 0, height = 0;
    glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
    glfwGetWindowSize(window, &width, &height);
    if (fbWidth <= 0 || fbHeight <= 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // Window coordinates and pixels differ on screens that scale.
    const double scaleX = static_cast<double>(fbWidth) / width;
    const double scaleY = static_cast<double>(fbHeight) / height;
    return PointerOnMenu{Hud::LayOutMenu(MenuOf(context), context.settings, renderer.Hud().Font(), fbWidth, fbHeight),
                         x * scaleX, y * scaleY};
}

} // namespace

void CaptureCursor(GameContext& context, bool captured)
{
    GLFWwindow* window = context.renderer.WindowHandle();
    if (window == nullptr) {
        return;
    }
    glfwSetInputMode(window, GLFW_CURSOR, captured ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
    // Capturing moves the pointer to the window's centre: that movement, and any
    // made while the cursor was free, only sets the camera's reference point.
    Renderer::OpenGL::Camera* camera = context.renderer.PlayerCamera();
    if (captured && camera != nullptr) {
        camera->firstMouse = true;
    }
}

void RecreateLevel(GameContext& context, std::optional<std::uint32_t> seed)
{
    LogPlain("Recreating Geometry");
    Renderer::OpenGL::OpenGLRenderer& renderer = context.renderer;
    renderer.RecreateGeometry(seed);
    // The captured cursor goes on counting from where it was, not from the centre
    // the camera's reference point returns to: the next position only becomes the
    // reference, so the new level's first view still faces its door.
    if (Renderer::OpenGL::Camera* camera = renderer.PlayerCamera()) {
        camera->firstMouse = true;
    }
    context.game.AnnounceNewLevel();
}

void OpenMenu(GameContext& context)
{
    Hud::Menu& menu = MenuOf(context);
    if (menu.IsOpen()) {
        return;
    }
    menu.bestLines = Hud::PersonalBestLines(Game::ReadHistory(context.game.History().Path()).entries);
    menu.Open();
    menu.dragging.reset();
    context.world.Apply({World::WorldEvent::Kind::Pause, {}});
    CaptureCursor(context, false);
    LogEvent("Menu opened");
}

void CloseMenu(GameContext& context)
{
    Hud::Menu& menu = MenuOf(context);
    if (!menu.IsOpen()) {
        return;
    }
    menu.Close();
    menu.dragging.reset();
    CaptureCursor(context, true);
    context.world.Apply({World::WorldEvent::Kind::Resume, {}});
    LogEvent("Menu closed");
}

void RunMenuCommand(GameContext& context, const Hud::MenuCommand& command)
{
    using Kind = Hud::MenuCommand::Kind;
    switch (command.kind) {
    case Kind::None:
        break;
    case Kind::Close:
        CloseMenu(context);
        break;
    case Kind::NewLevel:
        // As F5, once the game goes on: the new level's sound is not held.
        CloseMenu(context);
        RecreateLevel(context);
        break;
    case Kind::PlaySeed:
        CloseMenu(context);
        // That floor, whatever rng_mode says.
        RecreateLevel(context, command.seed);
        break;
    case Kind::Quit:
        if (context.renderer.WindowHandle() != nullptr) {
            glfwSetWindowShouldClose(context.renderer.WindowHandle(), GLFW_TRUE);
        }
        break;
    case Kind::SettingChanged:
        ApplySetting(context, command.key);
        break;
    }
}

void ApplySetting(GameContext& context, std::string_view key)
{
    Settings& settings = context.settings;
    Renderer::OpenGL::OpenGLRenderer& renderer = context.renderer;
    GLFWwindow* window = renderer.WindowHandle();
    Renderer::OpenGL::Camera* camera = renderer.PlayerCamera();
    if (key == "inp_sensitivity" || key == "inp_invert_y") {
        if (camera != nullptr) {
            camera->ApplySettings(settings);
        }
    } else if (key == "rnd_fov") {
        if (camera != nullptr) {
            camera->fov = settings.floatSettings.at(FloatSetting::FieldOfView);
        }
    } else if (key == "snd_volume" || key == "snd_enabled") {
        if (context.sounds != nullptr) {
            context.sounds->SetVolume(settings.floatSettings.at(FloatSetting::SoundVolume),
                                      settings.boolSettings.at(BoolSetting::SoundEnabled));
        }
    } else if (key == "scr_fullscreen") {
        const bool wanted = settings.boolSettings.at(BoolSetting::Fullscreen);
        if (window != nullptr && (glfwGetWindowMonitor(window) != nullptr) != wanted) {
            ToggleFullscreen(window);
        }
    } else if (key == "hud") {
        renderer.Hud().state.shown = settings.boolSettings.at(BoolSetting::ShowHud);
    } else if (key == "rnd_vsync") {
        if (window != nullptr) {
            glfwSwapInterval(settings.boolSettings.at(BoolSetting::VSync) ? 1 : 0);
        }
    }
    // The render scale, the frame rate it holds and the crosshair are read every frame.
    settings.Save();
}

void MenuPointerMoved(GameContext& context, double x, double y)
{
    const std::optional<PointerOnMenu> on = LayOut(context, x, y);
    if (!on) {
        return;
    }
    Hud::Menu& menu = MenuOf(context);
    if (menu.dragging && *menu.dragging < on->laid.items.size()) {
        const double fraction = Hud::TrackFraction(on->laid.items[*menu.dragging], on->x);
        RunMenuCommand(context, menu.Drag(*menu.dragging, fraction, context.settings));
        return;
    }
    if (const auto hit = Hud::HitMenu(on->laid, on->x, on->y)) {
        menu.Hover(hit->item);
    }
}

void MenuButtonPressed(GameContext& context, double x, double y)
{
    const std::optional<PointerOnMenu> on = LayOut(context, x, y);
    if (!on) {
        return;
    }
    const auto hit = Hud::HitMenu(on->laid, on->x, on->y);
    if (!hit) {
        return;
    }
    if (hit->trackFraction) {
        MenuOf(context).dragging = hit->item;
    }
    RunMenuCommand(context, MenuOf(context).Click(hit->item, hit->trackFraction, context.settings));
}

void MenuButtonReleased(GameContext& context)
{
    MenuOf(context).dragging.reset();
}

} // namespace oru::quor::App
