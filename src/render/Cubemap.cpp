/*
 * Decodes the listed face images one by one and uploads them into a single cube-map texture owned
 * by the object. The paths must be filled in before loading, and a zero id means there is nothing
 * to free.
 */
#include "render/Cubemap.h"

#include "resources/FilePreload.h"
#include "resources/TextureUpload.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include <GL/glew.h>

#include <utility>

namespace oru::quor::Renderer::OpenGL {

namespace {

// The upload is always GL_RGB, so a grey or RGBA file is expanded or stripped by
// the decoder rather than uploaded with the wrong pixel size.
constexpr int faceComponents = 3;

} // namespace

Cubemap::~Cubemap()
{
    Release();
}

// Zeroing the source's id leaves one owner, so the texture is deleted once.
Cubemap::Cubemap(Cubemap&& other) noexcept : faces(std::move(other.faces)), id(std::exchange(other.id, 0)) {}

Cubemap& Cubemap::operator=(Cubemap&& other) noexcept
{
    if (this != &other) {
        Release();
        faces = std::move(other.faces);
        id = std::exchange(other.id, 0);
    }
    return *this;
}

void Cubemap::Release() noexcept
{
    if (id != 0) {
        glDeleteTextures(1, &id);
    }
    id = 0;
}

bool Cubemap::LoadFaces()
{
    const StartUpStep step("textures");
    // Loading again replaces the earlier texture instead of leaking it.
    Release();
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);

    for (std::size_t i = 0; i < faces.size(); ++i) {
        Resources::ImagePixels face;
        std::string error;
        if (!Resources::LoadImageFile(faces[i], faceComponents, face, error)) {
            ReportError("ERROR failed to load cubemap face: " + faces[i] + " (" + error + ")");
            // The new texture stays owned after a failure, so Id() is non-zero although the result
            // is false.
            return false;
        }
        // The six face targets are consecutive enum values, so index 2 lands on +Y; faces must
        // hold no more than six paths.
        Resources::UploadTightRows(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), GL_RGB, face.width,
                                   face.height, GL_RGB, face.pixels.get());
    }

    // GL's default minifying filter expects mipmaps; GL_LINEAR needs the base level alone.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return true;
}

} // namespace oru::quor::Renderer::OpenGL
