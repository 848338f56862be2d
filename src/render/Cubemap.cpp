#include "render/Cubemap.h"

#include "resources/TextureUpload.h"
#include "tools/Log.h"

#include <GL/glew.h>
#include <stb_image.h>

#include <cstdio>
#include <utility>

namespace oru::quor::Renderer::OpenGL {

namespace {

// The upload is always GL_RGB, so a grey or RGBA file is expanded or stripped by
// the decoder rather than uploaded with the wrong pixel size.
constexpr int faceComponents = 3;

unsigned char* DecodeFace(const std::string& path, int& width, int& height)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    int fileComponents = 0;
    unsigned char* pixels = stbi_load_from_file(file, &width, &height, &fileComponents, faceComponents);
    std::fclose(file);
    return pixels;
}

} // namespace

Cubemap::~Cubemap()
{
    Release();
}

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
    Release();
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);

    for (std::size_t i = 0; i < faces.size(); ++i) {
        int width = 0;
        int height = 0;
        unsigned char* pixels = DecodeFace(faces[i], width, height);
        if (pixels == nullptr) {
            ReportError("ERROR failed to load cubemap face: " + faces[i]);
            return false;
        }
        Resources::UploadTightRows(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), GL_RGB, width, height,
                                   GL_RGB, pixels);
        stbi_image_free(pixels);
    }

    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return true;
}

} // namespace oru::quor::Renderer::OpenGL
