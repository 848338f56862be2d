/*
 * Turns a TrueType file into one coverage bitmap with glyph metrics, and strings into textured
 * quads cut from it. Bake reads the file, checks its table directory, lets stb_truetype rasterise
 * into a buffer of the largest size, then trims that to the rows in use plus one for a solid
 * texel. TextWidth and AppendQuads share the lookup in GlyphOf, so measured and drawn text agree
 * on advances. Quads carry texture coordinates divided by the trimmed size, so the texture must be
 * exactly width by height texels.
 */
#include "hud/FontAtlas.h"

#include "tools/FileRead.h"

// The rasteriser itself comes from Debian's libstb.
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace oru::quor::Hud {

namespace {

constexpr int atlasWidth = 512;
constexpr int atlasMaxHeight = 512;
// DejaVu Sans is 0.7 MB; the largest fonts with many scripts are some tens of MB.
constexpr std::size_t fontFileLimit = 32 * 1024 * 1024;

// Joins size bytes, most significant first: 0x01 0x02 gives 258. No bounds are checked here, so
// the caller must have compared the file's size first; size may be at most 4.
std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// stb_truetype trusts the file: every table the directory names must lie
// inside it, or a file cut short would be read past its end.
bool TablesInsideFile(const std::vector<unsigned char>& file, int offset)
{
    const auto start = static_cast<std::size_t>(offset);
    if (file.size() < start + 12) {
        return false;
    }
    const std::uint32_t tables = BigEndian(file, start + 4, 2);
    // Each directory record takes 16 bytes after the 12-byte header, so 10 tables need start + 172
    // bytes. Passing this keeps the record reads in the loop inside the file.
    if (file.size() < start + 12 + 16 * static_cast<std::size_t>(tables)) {
        return false;
    }
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t record = start + 12 + 16 * static_cast<std::size_t>(i);
        // Added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass the test
        // below.
        const std::uint64_t end =
            static_cast<std::uint64_t>(BigEndian(file, record + 8, 4)) + BigEndian(file, record + 12, 4);
        if (end > file.size()) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<FontAtlas> FontAtlas::Bake(const std::string& path, float pixelHeight, std::string& error)
{
    std::string bytes;
    std::string reason;
    if (ReadRegularFile(path, fontFileLimit, bytes, reason) != FileRead::Read) {
        error = "cannot read " + path + ": " + reason;
        return std::nullopt;
    }
    const std::vector<unsigned char> file(bytes.begin(), bytes.end());
    stbtt_fontinfo info;
    const int offset = file.empty() ? -1 : stbtt_GetFontOffsetForIndex(file.data(), 0);
    if (offset < 0 || !TablesInsideFile(file, offset) || stbtt_InitFont(&info, file.data(), offset) == 0) {
        error = "no TrueType font in " + path;
        return std::nullopt;
    }

    FontAtlas atlas;
    atlas.width = atlasWidth;
    atlas.height = atlasMaxHeight;
    atlas.coverage.assign(static_cast<std::size_t>(atlasWidth) * atlasMaxHeight, 0);
    std::array<stbtt_bakedchar, charCount> baked{};
    const int used = stbtt_BakeFontBitmap(file.data(), offset, pixelHeight, atlas.coverage.data(), atlasWidth,
                                          atlasMaxHeight, firstChar, charCount, baked.data());
    // A negative count means not every glyph fitted; the last row must stay free for the solid texel.
    if (used <= 0 || used >= atlasMaxHeight) {
        error = "font size too large for the glyph atlas";
        return std::nullopt;
    }
    // Only the rows in use (plus the solid one) go to the GPU.
    atlas.height = used + 1;
    // Rows lie one after another at an unchanged width, so shrinking drops only the rows below and
    // leaves the glyphs where they were baked.
    atlas.coverage.resize(static_cast<std::size_t>(atlasWidth) * atlas.height);
    const std::size_t solid = static_cast<std::size_t>(used) * atlasWidth;
    atlas.coverage[solid] = 255;
    atlas.solidS = 0.5f / static_cast<float>(atlasWidth);
    // Both coordinates name the texel's centre, where filtering mixes in no neighbour: with 100
    // rows used the height is 101 and solidT is 100.5 / 101.
    atlas.solidT = (static_cast<float>(used) + 0.5f) / static_cast<float>(atlas.height);

    for (int i = 0; i < charCount; ++i) {
        const stbtt_bakedchar& b = baked[static_cast<std::size_t>(i)];
        atlas.glyphs[static_cast<std::size_t>(i)] = {b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance};
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // descent is negative for a font reaching below its baseline, hence ascent - descent in the
    // line height. All three are in font units until scaled.
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    atlas.ascent = std::round(static_cast<float>(ascent) * scale);
    // A little leading beyond the font's own gap keeps stacked lines apart.
    atlas.lineHeight = std::round(std::max(static_cast<float>(ascent - descent + lineGap) * scale, 1.2f * pixelHeight));
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(char c) const
{
    // The cast keeps bytes above 127 from turning negative. Text is taken byte by byte, so a
    // two-byte UTF-8 character shows as two '?'.
    const int index = static_cast<unsigned char>(c) - firstChar;
    if (index < 0 || index >= charCount) {
        return glyphs['?' - firstChar];
    }
    return glyphs[static_cast<std::size_t>(index)];
}

float FontAtlas::TextWidth(std::string_view text) const
{
    float total = 0.0f;
    for (const char c : text) {
        total += GlyphOf(c).advance;
    }
    return total;
}

void FontAtlas::AppendQuads(std::string_view text, float x, float y, std::vector<GlyphQuad>& quads) const
{
    const float baseline = std::round(y);
    const float inverseWidth = 1.0f / static_cast<float>(width);
    const float inverseHeight = 1.0f / static_cast<float>(height);
    for (const char c : text) {
        const Glyph& g = GlyphOf(c);
        const float left = std::floor(x + g.xOffset + 0.5f);
        const float top = std::floor(baseline + g.yOffset + 0.5f);
        // An empty glyph such as the space adds no quad but still moves x.
        if (g.x1 > g.x0) {
            quads.push_back({left, top, left + static_cast<float>(g.x1 - g.x0), top + static_cast<float>(g.y1 - g.y0),
                             static_cast<float>(g.x0) * inverseWidth, static_cast<float>(g.y0) * inverseHeight,
                             static_cast<float>(g.x1) * inverseWidth, static_cast<float>(g.y1) * inverseHeight});
        }
        // x keeps its fraction and only the quad is rounded, so rounding errors do not add up
        // along the line.
        x += g.advance;
    }
}

} // namespace oru::quor::Hud
