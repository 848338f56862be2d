#pragma once

#include "resources/Texture.h"
#include "resources/Vertex.h"

#include "oru/pcg/Face.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace oru::quor::Resources {

// One drawable piece of geometry: vertex array and buffers, the textures bound
// while it is drawn, and a flat colour for meshes without textures.
// Move-only: the vertex array and buffers are freed with the mesh, so a replaced
// level gives its GPU memory back. Textures are shared records and stay.
class Mesh {
  public:
    // A face of a generated room: its textures come from the shared cache, and a
    // face with a normal map gets its tangent frame.
    explicit Mesh(oru::pcg::Face face);
    // An imported mesh; always indexed.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Texture> textures,
         glm::vec3 colour);
    ~Mesh();

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    // The caller has made program current. depthMap is a cube-map name or 0;
    // useMaterialPrefix names the samplers "material.texture_...".
    void Draw(std::uint32_t program, std::uint32_t depthMap, bool useMaterialPrefix) const;
    // Texture i goes to unit i as "<type name><count of that type>"; the depth map
    // to unit n + 1 (unit n stays free) as "depthMap".
    void BindTextures(std::uint32_t program, std::uint32_t depthMap, bool useMaterialPrefix) const;

    // The tangent frame of a flat face from its first triangle, stored in every
    // vertex. A first triangle without usable texture coordinates leaves it zero.
    static void ComputeFaceTangents(std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; // empty: drawn as a plain triangle list
    std::uint32_t id = 0;
    std::uint32_t buffer = 0;
    std::uint32_t indexBuffer = 0; // 0 for a face mesh without indices
    std::vector<Texture> textures;
    bool useColor = false;
    glm::vec3 color{1.0f};

  private:
    void SetupBuffers();
    void Release() noexcept;
};

} // namespace oru::quor::Resources
