#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oru::quor::Resources {

// The role of a texture in shading; it picks the sampler name a mesh binds it to.
enum class TextureType : std::uint32_t { Diffuse = 1, Normal = 2, Specular = 3, Height = 4 };

extern const std::string textureDiffuseName;
extern const std::string textureNormalName;
extern const std::string textureSpecularName;
extern const std::string textureHeightName;

// Sampler base name of a type ("texture_diffuse", ...); empty for any other value.
const std::string& SamplerBaseName(TextureType type);

// A 2D texture record, copied by value into every mesh that uses it. The record
// does not own the GL texture: textures live until the context ends.
struct Texture {
    // Always takes a new texture name first, then decodes the image (rows as in
    // the file, top row first) and uploads it with a mipmap chain. On failure the
    // name stays without an image and the failure is reported; the record is still
    // usable. Sets path.
    bool Load(std::string fullPath);

    std::uint32_t id = 0;
    TextureType type = TextureType::Diffuse;
    std::string path; // full path: the key by which loaded textures are found again
};

// Process-wide list of textures shared by the faces of generated rooms. It only
// grows; a path that failed to load is kept too, so it is reported only once.
class SharedTextureCache {
  public:
    static SharedTextureCache& Instance();

    // The first record whose path equals fullPath exactly (type included, whatever
    // type is asked for now); otherwise a newly loaded texture of that type,
    // appended to the list.
    Texture LoadOrGet(const std::string& fullPath, TextureType type);

    const std::vector<Texture>& Textures() const { return textures; }

  private:
    SharedTextureCache() = default;

    std::vector<Texture> textures;
};

} // namespace oru::quor::Resources
