#pragma once

#include "resources/Mesh.h"
#include "resources/ModelFile.h"
#include "resources/ShadowCaster.h"
#include "resources/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct aiMaterial;
struct aiMesh;
struct aiNode;
struct aiScene;

namespace oru::quor::Resources {

// An axis-aligned box by its centre and full size.
struct BoxBounds {
    glm::vec3 position{0.0f};
    glm::vec3 size{0.0f};
};

// The meshes of one model file, with the model's own texture list, its bounding
// box and the placement values its creator gives. Move-only, like its meshes.
class Model {
  public:
    // path is a full path. A file that cannot be imported is reported and leaves
    // a model without meshes (and a zero box); faces that are points or lines
    // are left out, with one warning naming the file.
    Model(std::string path, glm::vec3 scale, int programKey, float heightOffset);

    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    Model(Model&&) noexcept = default;
    Model& operator=(Model&&) noexcept = default;

    // Every mesh in import order; the material-map prefix follows hasMaterialMaps.
    void Draw(std::uint32_t program, std::uint32_t depthMap) const;

    std::vector<Texture> loadedTextures; // searched by path before loading a material texture
    std::vector<Mesh> meshes;
    // All the meshes as one surface, simplified within shadowCasterTolerance
    // at the model's scale: what depth passes draw instead of the meshes.
    ShadowCaster shadowCaster;
    // The meshes together close round a solid, every triangle wound the same
    // way: no triangle facing away from the eye can show, in any pass.
    bool closedSurface = false;
    glm::vec3 scale{1.0f};
    std::string path;
    int programKey = 0; // key of the renderer's shader table used to draw hit markers
    bool hasMaterialMaps = false;
    // Centre and full size of all vertices; the centre's y is raised by heightOffset.
    BoxBounds bounds;
    float heightOffset = 0.0f;
    std::string directory;
    // Of the file's vertices, which the bounds come from.
    ModelExtent extent;

  private:
    void ImportScene(const std::string& modelPath);
    void ImportNode(const aiNode* node, const aiScene* scene);
    Mesh ImportMesh(const aiMesh* mesh, const aiScene* scene);
    std::vector<Texture> ImportMaterialTextures(const aiMaterial* material, int assimpType, TextureType type);
    void ComputeBounds();

    // Faces of the file that are no triangles (points, lines), left out.
    std::size_t leftOutFaces = 0;
    void BuildShadowCaster();
};

// The box of a model's vertices, its centre raised by heightOffset.
BoxBounds BoundsOfExtent(const ModelExtent& extent, float heightOffset);

} // namespace oru::quor::Resources
