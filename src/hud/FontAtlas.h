#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oru::quor::Hud {

// One glyph's rectangle in window pixels (y down) and in the atlas (0..1).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

// The printable ASCII characters of a TrueType font rasterised once at one pixel
// size into a single-channel coverage bitmap. Other characters are drawn as '?'.
class FontAtlas {
  public:
    // Reads and bakes the font file; on failure, why, in error.
    static std::optional<FontAtlas> Bake(const std::string& path, float pixelHeight, std::string& error);

    // Advance width of the text in pixels.
    float TextWidth(std::string_view text) const;
    // Appends the quads of text whose baseline starts at (x, y). Quads land on
    // whole pixels, so text drawn 1:1 stays sharp.
    void AppendQuads(std::string_view text, float x, float y, std::vector<GlyphQuad>& quads) const;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // width * height, row 0 at the top
    float ascent = 0.0f;                // pixels above the baseline
    float lineHeight = 0.0f;            // baseline to baseline
    // An always fully covered texel, for drawing solid rectangles from the same texture.
    float solidS = 0.0f;
    float solidT = 0.0f;

  private:
    struct Glyph {
        std::uint16_t x0, y0, x1, y1;
        float xOffset, yOffset, advance;
    };
    static constexpr char firstChar = ' ';
    static constexpr int charCount = 95;
    std::array<Glyph, charCount> glyphs{};
    const Glyph& GlyphOf(char c) const;
};

} // namespace oru::quor::Hud
