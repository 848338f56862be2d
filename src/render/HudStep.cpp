/*
 * Keeps the HUD in step with the game and draws it over the window. CreateHud takes the starting
 * visibility from the settings and loads the font and GL objects; DrawHud then updates the state
 * before it draws, with the menu last so that it covers the figures.
 */
#include "render/OpenGLRenderer.h"

#include "config/Settings.h"
#include "hud/MenuLayout.h"
#include "tools/AssetPath.h"
#include "tools/Log.h"

#include <GLFW/glfw3.h>

namespace oru::quor::Renderer::OpenGL {

namespace {

constexpr float hudTextPixels = 20.0f;

} // namespace

void OpenGLRenderer::CreateHud()
{
    hud.state.shown = Settings::Instance().boolSettings.at(BoolSetting::ShowHud);
    std::string error;
    if (!hud.Load(GetAssetPath("fonts/DejaVuSans.ttf"), GetAssetPath("Shader/OpenGL/hud.vs.glsl"),
                  GetAssetPath("Shader/OpenGL/hud.fs.glsl"), hudTextPixels, error)) {
        ReportError("ERROR: no HUD font (" + error + "), the game goes on without the HUD");
    }
}

void OpenGLRenderer::DrawHud(const FrameState& frame)
{
    // Updated before the early return below, so the figures are current the moment a hidden HUD is
    // shown again.
    hud.state.Update(game.Snapshot(), game.Seed(), frame.currentFrame, world.DeltaTime());
    hud.state.behindMenu = hud.menu.IsOpen();
    if (window.handle == nullptr || (!hud.state.shown && !hud.menu.IsOpen())) {
        return;
    }
    int width = 0;
    int height = 0;
    // Framebuffer pixels, not window units: on a scaled display the two differ. A minimised window
    // can report 0 x 0, which the menu's branch checks before it lays anything out.
    glfwGetFramebufferSize(window.handle, &width, &height);
    if (hud.state.shown) {
        hud.Draw(width, height);
    }
    // The menu is drawn whether the HUD is shown or not: F1 hides the figures, not the way out.
    if (hud.menu.IsOpen() && hud.Loaded() && width > 0 && height > 0) {
        hud.Draw(Hud::LayOutMenu(hud.menu, Settings::Instance(), hud.Font(), width, height).picture, width, height);
    }
}

} // namespace oru::quor::Renderer::OpenGL
