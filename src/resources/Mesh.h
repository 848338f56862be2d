#pragma once

#include "resources/Texture.h"
#include "resources/Vertex.h"
#include "resources/VertexBuffer.h"

#include "oru/pcg/Face.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace oru::quor::Resources {

// One drawable piece of geometry: its vertices and indices, kept on the CPU and
// uploaded to a vertex buffer, the textures bound while it is drawn, and a flat
// colour for meshes without textures.
// Move-only: the vertex buffer is freed with the mesh, so a replaced level gives
// its GPU memory back. Textures are shared records and stay.
class Mesh {
  public:
    // A face of a generated room: its textures come from the shared cache, and a
    // face with a normal map gets its tangent frame.
    explicit Mesh(oru::pcg::Face face);
    // An imported mesh; always indexed.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Texture> textures,
         glm::vec3 colour);

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    Mesh(Mesh&& other) noexcept = default;
    Mesh& operator=(Mesh&& other) noexcept = default;

    // The caller has made program current. depthMap is a cube-map name or 0;
    // useMaterialPrefix names the samplers "material.texture_...".
    void Draw(std::uint32_t program, std::uint32_t depthMap, bool useMaterialPrefix) const;
    // The triangles alone, with whatever program and textures are bound.
    void DrawGeometry() const;
    // Texture i goes to unit i as "<type name><count of that type>"; the depth map
    // to unit n + 1 (unit n stays free) as "depthMap".
    void BindTextures(std::uint32_t program, std::uint32_t depthMap, bool useMaterialPrefix) const;

    // The tangent frame of a flat face from its first triangle, stored in every
    // vertex. A first triangle without usable texture coordinates leaves it zero.
    static void ComputeFaceTangents(std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; // empty: drawn as a plain triangle list
    std::vector<Texture> textures;
    bool useColor = false;
    glm::vec3 color{1.0f};

    // Positions, normals, texture coordinates and the tangent frame at
    // locations 0 to 4; an index buffer only when the mesh has indices.
    const VertexBuffer& Buffers() const { return buffers; }

  private:
    VertexBuffer buffers;
};

} // namespace oru::quor::Resources
