#pragma once

#include "hud/FontAtlas.h"
#include "hud/HudLayout.h"
#include "hud/HudState.h"
#include "hud/Menu.h"
#include "resources/Shader.h"
#include "resources/VertexBuffer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oru::quor::Renderer::OpenGL {

// The HUD: what it shows (state) and the GL objects that draw it: the glyph
// atlas texture, one vertex buffer of text and plate quads and its program.
// Without a loaded font it draws nothing; the state still follows the game.
class HudOverlay {
  public:
    HudOverlay() = default;
    ~HudOverlay();
    HudOverlay(const HudOverlay&) = delete;
    HudOverlay& operator=(const HudOverlay&) = delete;
    HudOverlay(HudOverlay&& other) noexcept;
    HudOverlay& operator=(HudOverlay&& other) noexcept;

    // Bakes the font and creates the GL objects; needs a current context. False,
    // with the reason in error, when the font or the program is unusable.
    bool Load(const std::string& fontPath, const std::string& vertexPath, const std::string& fragmentPath,
              float pixelHeight, std::string& error);
    bool Loaded() const { return texture != 0; }
    const Hud::FontAtlas& Font() const { return *font; }

    // Lays the state out for a framebuffer of width x height pixels and draws it
    // over what the bound framebuffer holds, one pixel per pixel.
    void Draw(int width, int height);
    void Draw(const Hud::HudPicture& picture, int width, int height);

    Hud::HudState state;
    // The player's menu, drawn over everything while it is open.
    Hud::Menu menu;

  private:
    void Release() noexcept;

    std::optional<Hud::FontAtlas> font;
    std::uint32_t texture = 0;
    Resources::VertexBuffer quadBuffer;
    Resources::Shader program;
    std::int32_t screenSizeLocation = -1;
    // Kept between frames so drawing allocates nothing once warmed up.
    std::vector<float> vertices;
    std::vector<Hud::GlyphQuad> quads;
};

} // namespace oru::quor::Renderer::OpenGL
