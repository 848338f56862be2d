#pragma once

#include "resources/VertexBuffer.h"

#include <cstdint>

namespace oru::quor::Renderer::OpenGL {

// The off-screen picture every frame draws into before it is shown: a framebuffer
// with a colour texture and a depth and stencil renderbuffer, and the quad that
// puts the texture on the window. Move-only: all of it is freed with the target.
class ScreenTarget {
  public:
    ScreenTarget() = default;
    ~ScreenTarget();

    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;
    ScreenTarget(ScreenTarget&& other) noexcept;
    ScreenTarget& operator=(ScreenTarget&& other) noexcept;

    // The quad of two triangles over the whole window, position and texture
    // coordinates (needs a current context).
    void CreateQuad();
    // Whether the picture is kept encoded for the eye (sRGB, as the window shows
    // it) rather than in linear light: set when the window encodes its pixels,
    // before the first Resize. Eight bits in linear light band the dark tones
    // the rooms are full of, and encoding at the picture's own size costs a
    // quarter of encoding at the window's when the picture is drawn at half
    // scale; the present then copies the encoded values as they are.
    void KeepEncoded(bool on) { encoded = on; }
    bool Encoded() const { return encoded; }
    // Gives the colour texture and the renderbuffer storage of width x height
    // pixels, creating the framebuffer first if there is none yet. False when
    // the framebuffer is not complete. Leaves the window's framebuffer bound.
    bool Resize(int width, int height);

    // Binds the framebuffer with a viewport of its whole size and clears it.
    void BeginPass() const;
    // Binds the framebuffer with a viewport of its whole size again, keeping what
    // it holds: the scene pass goes on after a pass that drew elsewhere.
    void Resume() const;
    // Clears the window's whole framebuffer to white: where the picture
    // cannot cover the window (larger than the driver draws), that part shows
    // plainly rather than whatever it held.
    void ClearWindow() const;
    // Draws the colour texture over the window's framebuffer from its corner,
    // windowWidth x windowHeight pixels, with the screen program (the caller
    // makes it current): texel for texel when the sizes match, filtered up
    // otherwise.
    void Present(int windowWidth, int windowHeight) const;
    // The same picture by a framebuffer blit: linear filtering when the sizes
    // differ, with the window's sRGB encoding applied as the screen program's
    // output gets it. Leaves the window's framebuffer bound for drawing.
    void Blit(int windowWidth, int windowHeight) const;

    int Width() const { return width; }
    int Height() const { return height; }

    std::uint32_t Framebuffer() const { return framebuffer; }
    std::uint32_t ColorTexture() const { return colorTexture; }
    // Depth and stencil, never read back.
    std::uint32_t DepthBuffer() const { return depthBuffer; }
    const Resources::VertexBuffer& Quad() const { return quad; }

  private:
    void Release() noexcept;

    std::uint32_t framebuffer = 0;
    std::uint32_t colorTexture = 0;
    std::uint32_t depthBuffer = 0;
    Resources::VertexBuffer quad;
    int width = 0;
    int height = 0;
    bool encoded = false;
};

} // namespace oru::quor::Renderer::OpenGL
