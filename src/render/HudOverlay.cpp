/*
 * Draws the HUD over the finished picture as one batch of textured, coloured triangles. Load bakes
 * the font into a coverage atlas, builds the program and sets up the vertex layout; each Draw then
 * turns plates and text into quads, streams them and issues a single draw call. Plates sample a
 * solid spot of the same atlas, so they need no program or texture of their own. Loading, drawing
 * and releasing a loaded overlay all need the GL context current.
 */
#include "render/HudOverlay.h"

#include "resources/TextureUpload.h"

#include <GL/glew.h>

#include <array>
#include <utility>

namespace oru::quor::Renderer::OpenGL {

namespace {

constexpr int floatsPerVertex = 8; // position, atlas coordinates, colour

// Two triangles share the diagonal from (x0, y0) to (x1, y1). Without an index buffer its ends are
// repeated, so a quad takes 6 vertices, or 48 floats.
void PushQuad(std::vector<float>& out, const Hud::GlyphQuad& q, const Hud::Colour& c)
{
    const std::array<std::array<float, 4>, 6> corners{{
        {q.x0, q.y0, q.s0, q.t0},
        {q.x1, q.y0, q.s1, q.t0},
        {q.x1, q.y1, q.s1, q.t1},
        {q.x0, q.y0, q.s0, q.t0},
        {q.x1, q.y1, q.s1, q.t1},
        {q.x0, q.y1, q.s0, q.t1},
    }};
    for (const auto& v : corners) {
        out.insert(out.end(), {v[0], v[1], v[2], v[3], c.r, c.g, c.b, c.a});
    }
}

} // namespace

HudOverlay::~HudOverlay()
{
    Release();
}

// The texture is a bare GL name, so the source is left with 0; otherwise both destructors would
// delete the same texture. The uniform location stays valid because it goes along with its
// program.
HudOverlay::HudOverlay(HudOverlay&& other) noexcept
    : state(std::move(other.state)), menu(std::move(other.menu)), font(std::move(other.font)),
      texture(std::exchange(other.texture, 0)), quadBuffer(std::move(other.quadBuffer)),
      program(std::move(other.program)), screenSizeLocation(other.screenSizeLocation)
{
}

HudOverlay& HudOverlay::operator=(HudOverlay&& other) noexcept
{
    if (this != &other) {
        Release();
        state = std::move(other.state);
        menu = std::move(other.menu);
        font = std::move(other.font);
        texture = std::exchange(other.texture, 0);
        quadBuffer = std::move(other.quadBuffer);
        program = std::move(other.program);
        screenSizeLocation = other.screenSizeLocation;
    }
    return *this;
}

void HudOverlay::Release() noexcept
{
    if (texture != 0) {
        glDeleteTextures(1, &texture);
    }
    texture = 0;
    program = Resources::Shader();
    quadBuffer = Resources::VertexBuffer();
}

bool HudOverlay::Load(const std::string& fontPath, const std::string& vertexPath, const std::string& fragmentPath,
                      float pixelHeight, std::string& error)
{
    // Loading again first frees what an earlier load made. After a failure the overlay is left
    // without a font, not with the previous one.
    Release();
    font = Hud::FontAtlas::Bake(fontPath, pixelHeight, error);
    if (!font) {
        return false;
    }
    Resources::Shader shader(vertexPath, fragmentPath, "");
    if (!shader.Linked()) {
        font.reset();
        error = "the HUD's shaders did not build";
        return false;
    }
    program = std::move(shader);
    screenSizeLocation = glGetUniformLocation(program.Id(), "screenSize");
    // Uniforms are set on the program in use, so Use comes first. Unit 0 is the one Draw binds the
    // atlas to.
    program.Use();
    program.SetInt("glyphAtlas", 0);

    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    Resources::UploadTightRows(GL_TEXTURE_2D, GL_R8, font->width, font->height, GL_RED, font->coverage.data());
    // Glyphs are drawn texel for pixel: no filtering to blur them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Position, atlas coordinates, colour; filled every frame.
    constexpr std::array<Resources::VertexAttribute, 3> layout{
        {{0, 2, 0}, {1, 2, 2 * sizeof(float)}, {2, 4, 4 * sizeof(float)}}};
    quadBuffer = Resources::VertexBuffer(std::span<const float>(), layout, floatsPerVertex * sizeof(float));
    return true;
}

void HudOverlay::Draw(int width, int height)
{
    if (Loaded() && width > 0 && height > 0) {
        Draw(Hud::LayOutHud(state, *font, width, height), width, height);
    }
}

void HudOverlay::Draw(const Hud::HudPicture& picture, int width, int height)
{
    if (!Loaded() || width <= 0 || height <= 0) {
        return;
    }
    vertices.clear();
    // Plates go in before text: with the depth test off, later triangles blend over earlier ones.
    // All corners of a plate share one atlas point, so its colour is even.
    for (const Hud::Plate& p : picture.plates) {
        PushQuad(vertices, {p.x0, p.y0, p.x1, p.y1, font->solidS, font->solidT, font->solidS, font->solidT}, p.colour);
    }
    for (const Hud::TextLine& line : picture.lines) {
        quads.clear();
        font->AppendQuads(line.text, line.x, line.y, quads);
        for (const Hud::GlyphQuad& q : quads) {
            PushQuad(vertices, q, line.colour);
        }
    }

    // The caller's viewport is put back at the end. Blending is switched off again, but the depth
    // test stays off; the frame loop enables it before its next scene passes.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    glUniform2f(screenSizeLocation, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    quadBuffer.Stream(vertices);
    // One plate and ten glyph quads make 11 quads: 528 floats, divided by 8, give 66 vertices. An
    // empty picture gives a count of 0 and draws nothing.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / floatsPerVertex));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

} // namespace oru::quor::Renderer::OpenGL
