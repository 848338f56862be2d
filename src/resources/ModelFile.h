#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct aiScene;

namespace Assimp {
class Importer;
}

namespace oru::quor::Resources {

// A model file as the importer read it: triangles only, with tangents, texture
// v growing downwards. Move-only; the scene lives as long as the importer.
struct ModelFile {
    ModelFile();
    ~ModelFile();
    ModelFile(ModelFile&&) noexcept;
    ModelFile& operator=(ModelFile&&) noexcept;

    std::unique_ptr<Assimp::Importer> importer;
    // Null when the file could not be read; error then says why, naming the file.
    const aiScene* scene = nullptr;
    std::string error;
};

// The most triangles a model may have: thirty times the largest the game ships.
// Beyond it a model would cost the start-up minutes (welding, its shadow
// stand-in, its upload), so it is refused.
inline constexpr std::size_t mostModelTriangles = 1000000;

// Reads the model file at path (a full path). Only regular files within a
// limit are read, the material library included, and only models of at most
// mostTriangles faces are taken (a larger one is refused, error saying so).
// Touches no GL and no shared state, so it may run on any thread.
ModelFile ReadModelFile(const std::string& path, std::size_t mostTriangles = mostModelTriangles);

// The smallest and largest vertex coordinates of the meshes the scene's nodes
// draw (node transforms are not applied, as the model draws them); any is false
// for a scene without vertices.
struct ModelExtent {
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
    bool any = false;
};
ModelExtent ModelFileExtent(const aiScene& scene);

// The folder of a model file, where its material textures lie.
std::string ModelFolder(const std::string& path);

// The full paths of the textures a model's materials name, in the order the
// model loads them, each once.
std::vector<std::string> MaterialTexturePaths(const aiScene& scene, const std::string& folder);

} // namespace oru::quor::Resources
