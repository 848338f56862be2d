/*
 * Loads image files into GL textures, shares them by path and gives the sampler base name for a
 * texture's role. LoadOrGet searches its list first; on a miss it has Load create, decode and
 * upload the texture, then stores the record and returns a copy. Copies carry the same GL name, so
 * they refer to one texture. Loading needs a current context.
 */
#include "resources/Texture.h"

#include "resources/FilePreload.h"
#include "resources/ImageFile.h"
#include "resources/TextureUpload.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include <GL/glew.h>

namespace oru::quor::Resources {

const std::string textureDiffuseName = "texture_diffuse";
const std::string textureNormalName = "texture_normal";
const std::string textureSpecularName = "texture_specular";
const std::string textureHeightName = "texture_height";

namespace {
// SamplerBaseName returns a reference, so its fallback must be an object that outlives the call.
const std::string noSamplerName;
}

const std::string& SamplerBaseName(TextureType type)
{
    switch (type) {
    case TextureType::Diffuse:
        return textureDiffuseName;
    case TextureType::Normal:
        return textureNormalName;
    case TextureType::Specular:
        return textureSpecularName;
    case TextureType::Height:
        return textureHeightName;
    }
    return noSamplerName;
}

bool Texture::Load(std::string fullPath)
{
    const StartUpStep step("textures");
    path = std::move(fullPath);
    glGenTextures(1, &id);

    ImagePixels image;
    std::string error;
    bool decoded = false;
    {
        // The inner scope ends this step right after decoding, while the outer step lasts until
        // Load returns.
        const StartUpStep decoding("texture files");
        decoded = LoadImageFile(path, 0, image, error);
    }
    if (!decoded) {
        ReportError("ERROR: unable to load texture: " + path + " (" + error + ")");
        return false;
    }
    const int width = image.width;
    const int height = image.height;
    const int components = image.components;
    // Points into image, which must therefore stay alive until the upload has copied the pixels.
    const unsigned char* pixels = image.pixels.get();

    // The same value serves as internal format and pixel format, so the channel count is
    // preserved. An image with two components is refused by the default case, before anything is
    // bound.
    GLenum format = 0;
    switch (components) {
    case 1:
        format = GL_RED;
        break;
    case 3:
        format = GL_RGB;
        break;
    case 4:
        format = GL_RGBA;
        break;
    default:
        ReportError("ERROR: unknown number of components in texture " + path);
        return false;
    }

    glBindTexture(GL_TEXTURE_2D, id);
    UploadWithMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), width, height, format, components, pixels);

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // This filter samples between mipmap levels, so the texture would be incomplete without the
    // full chain uploaded above.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

SharedTextureCache& SharedTextureCache::Instance()
{
    static SharedTextureCache instance;
    return instance;
}

Texture SharedTextureCache::LoadOrGet(const std::string& fullPath, TextureType type)
{
    for (const Texture& texture : textures) {
        if (texture.path == fullPath) {
            return texture;
        }
    }
    Texture texture;
    texture.type = type;
    // The result is not tested: a failed record is stored with its path as well, and the search
    // above finds it next time.
    texture.Load(fullPath);
    textures.push_back(texture);
    return texture;
}

} // namespace oru::quor::Resources
