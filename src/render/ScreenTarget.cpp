/*
 * Draws the picture into an off-screen framebuffer, then puts its colour texture on the window by
 * a textured quad or by a framebuffer blit. Resize creates the GL names on its first call and
 * gives them storage, so it comes before the passes, and CreateQuad comes before Present. A frame
 * starts with BeginPass, can return through Resume after drawing elsewhere, and ends in Present or
 * Blit. The encoded flag ties both ends together: it picks the texture's format and turns the
 * window's sRGB encoding off for the copy.
 */
#include "render/ScreenTarget.h"

#include "resources/BasicGeometry.h"

#include <GL/glew.h>

#include <array>
#include <utility>

namespace oru::quor::Renderer::OpenGL {

ScreenTarget::~ScreenTarget()
{
    Release();
}

// The names are swapped for 0, so the source's destructor deletes nothing this target now owns.
// The encoded flag is only copied.
ScreenTarget::ScreenTarget(ScreenTarget&& other) noexcept
    : framebuffer(std::exchange(other.framebuffer, 0)), colorTexture(std::exchange(other.colorTexture, 0)),
      depthBuffer(std::exchange(other.depthBuffer, 0)), quad(std::move(other.quad)),
      width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0)), encoded(other.encoded)
{
}

ScreenTarget& ScreenTarget::operator=(ScreenTarget&& other) noexcept
{
    if (this != &other) {
        // Frees the names held so far, which would leak once overwritten. Without the self check
        // above, a self-move would delete the names it is about to keep.
        Release();
        framebuffer = std::exchange(other.framebuffer, 0);
        colorTexture = std::exchange(other.colorTexture, 0);
        depthBuffer = std::exchange(other.depthBuffer, 0);
        quad = std::move(other.quad);
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
        encoded = other.encoded;
    }
    return *this;
}

void ScreenTarget::Release() noexcept
{
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
    }
    if (colorTexture != 0) {
        glDeleteTextures(1, &colorTexture);
    }
    if (depthBuffer != 0) {
        glDeleteRenderbuffers(1, &depthBuffer);
    }
    // Zero marks the names as gone: a second Release deletes nothing, and Resize creates new ones.
    framebuffer = colorTexture = depthBuffer = 0;
    width = height = 0;
}

void ScreenTarget::CreateQuad()
{
    using oru::tools::BasicGeometry;
    // Two floats of position, then two of texture coordinate.
    constexpr std::array<Resources::VertexAttribute, 2> layout{{{0, 2, 0}, {1, 2, 2 * sizeof(float)}}};
    // A vertex is 16 bytes with 4-byte floats: position at byte 0, texture coordinate at byte 8.
    quad = Resources::VertexBuffer(BasicGeometry::quadVertices, layout, 4 * sizeof(float));
}

bool ScreenTarget::Resize(int newWidth, int newHeight)
{
    // Names are made once; later calls replace the storage under the same names, so those handed
    // out by the getters stay valid.
    if (framebuffer == 0) {
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &colorTexture);
        glGenRenderbuffers(1, &depthBuffer);
    }
    width = newWidth;
    height = newHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    glBindTexture(GL_TEXTURE_2D, colorTexture);
    // The texels are undefined until something is drawn or cleared. The sRGB format carries alpha
    // because that is the one GL requires to be renderable.
    glTexImage2D(GL_TEXTURE_2D, 0, encoded ? GL_SRGB8_ALPHA8 : GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps; with only level 0 the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The present reads the encoded values as they are; a picture filtered up
    // from a smaller one is then filtered between encoded values, as an image
    // viewer scales a photograph.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);

    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);

    // The check applies to the bound framebuffer, so it comes before the unbinding. On false,
    // width and height already hold the new size.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void ScreenTarget::BeginPass() const
{
    Resume();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ScreenTarget::Resume() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The viewport belongs to the context, not to the framebuffer, so binding alone would keep the
    // last one set.
    glViewport(0, 0, width, height);
}

void ScreenTarget::Blit(int windowWidth, int windowHeight) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The blit itself ignores the viewport and the depth test; both settings stay in force for
    // what is drawn afterwards.
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    const bool sameSize = windowWidth == width && windowHeight == height;
    // Encoded already: copied as it is, not decoded and encoded again.
    if (encoded) {
        glDisable(GL_FRAMEBUFFER_SRGB);
    }
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    if (encoded) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScreenTarget::ClearWindow() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A scissor rectangle would limit the clear to its own area. The test stays off and the clear
    // colour stays white afterwards.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ScreenTarget::Present(int windowWidth, int windowHeight) const
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    quad.Bind();
    // Binds to whichever texture unit is active, which must be the one the screen program samples.
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    // Texel for texel at the same size; filtered up from a smaller picture.
    const GLint filter = windowWidth == width && windowHeight == height ? GL_NEAREST : GL_LINEAR;
    // The filter is stored in the texture and the window's size can differ between calls, so it is
    // chosen each time: 960x540 shown at 1920x1080 gets linear.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Encoded already: copied as it is, not encoded a second time.
    if (encoded) {
        glDisable(GL_FRAMEBUFFER_SRGB);
    }
    glDrawArrays(GL_TRIANGLES, 0, 6);
    if (encoded) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
}

} // namespace oru::quor::Renderer::OpenGL
