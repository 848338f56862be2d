/*
 * Builds drawable meshes from generated room faces or from ready vertex lists, and draws them.
 * Both constructors keep the vertices and indices and upload them to GL buffers, so a current
 * context is needed. Draw binds the textures, sets the flat colour if the mesh uses one and then
 * issues the geometry; DrawGeometry alone leaves textures and uniforms untouched.
 */
#include "resources/Mesh.h"

#include "tools/AssetPath.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

namespace oru::quor::Resources {

namespace {

const std::string materialPrefix = "material.";

// The shaders' inputs must use these same locations, 0 to 4; the offsets follow Vertex if its
// fields are reordered.
constexpr std::array<VertexAttribute, 5> vertexLayout{{
    {0, 3, offsetof(Vertex, position)},
    {1, 3, offsetof(Vertex, normal)},
    {2, 2, offsetof(Vertex, texCoords)},
    {3, 3, offsetof(Vertex, tangent)},
    {4, 3, offsetof(Vertex, bitangent)},
}};

VertexBuffer Upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices)
{
    return VertexBuffer(std::as_bytes(std::span(vertices)), vertexLayout, sizeof(Vertex), indices);
}

void SetSampler(std::uint32_t program, const std::string& name, int unit)
{
    glUniform1i(glGetUniformLocation(program, name.c_str()), unit);
}

} // namespace

Mesh::Mesh(oru::pcg::Face face)
{
    // The division rounds down, so floats left over after the last whole vertex are ignored.
    const std::size_t vertexCount = face.vertices.size() / oru::pcg::Face::floatsPerVertex;
    vertices.reserve(vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const float* f = face.vertices.data() + v * oru::pcg::Face::floatsPerVertex;
        Vertex vertex;
        vertex.position = {f[0], f[1], f[2]};
        vertex.normal = {f[3], f[4], f[5]};
        vertex.texCoords = {f[6], f[7]};
        vertices.push_back(vertex);
    }
    indices = std::move(face.indices);
    color = {face.colour[0], face.colour[1], face.colour[2]};

    auto& cache = SharedTextureCache::Instance();
    if (!face.diffuseTexture.empty()) {
        textures.push_back(cache.LoadOrGet(GetAssetPath(face.diffuseTexture), TextureType::Diffuse));
    }
    if (!face.normalMap.empty()) {
        textures.push_back(cache.LoadOrGet(GetAssetPath(face.normalMap), TextureType::Normal));
        // Must come before the upload below, which would otherwise send the vertices without these
        // tangents.
        ComputeFaceTangents(vertices, indices);
    }
    // A face with neither texture is drawn in its flat colour.
    useColor = textures.empty();
    buffers = Upload(vertices, indices);
}

// The upload reads the members, as the parameters have been moved from by then. Members are
// initialised in the order the class declares them, so buffers must be declared after vertices and
// indices.
Mesh::Mesh(std::vector<Vertex> meshVertices, std::vector<std::uint32_t> meshIndices, std::vector<Texture> meshTextures,
           glm::vec3 colour)
    : vertices(std::move(meshVertices)), indices(std::move(meshIndices)), textures(std::move(meshTextures)),
      useColor(false), color(colour), buffers(Upload(vertices, indices))
{
}

void Mesh::BindTextures(std::uint32_t program, std::uint32_t depthMap, bool useMaterialPrefix) const
{
    // Samplers are numbered from 1 within each type: a second diffuse texture gets the diffuse
    // base name followed by 2, whatever its unit. A new TextureType value of 5 or more needs a
    // larger array.
    std::array<unsigned, 5> counters{1, 1, 1, 1, 1}; // indexed by TextureType value
    bool specularBound = false;
    bool normalBound = false;

    for (std::size_t i = 0; i < textures.size(); ++i) {
        const Texture& texture = textures[i];
        const int unit = static_cast<int>(i);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));

        std::string name;
        const std::string& baseName = SamplerBaseName(texture.type);
        if (!baseName.empty()) {
            const auto typeIndex = static_cast<std::size_t>(texture.type);
            name = baseName + std::to_string(counters[typeIndex]++);
        }
        specularBound = specularBound || texture.type == TextureType::Specular;
        normalBound = normalBound || texture.type == TextureType::Normal;
        if (useMaterialPrefix) {
            name = materialPrefix + name;
        }
        // Sampler uniforms go to the program in use, so program must be current here.
        SetSampler(program, name, unit);
        glBindTexture(GL_TEXTURE_2D, texture.id);
    }

    // The material programs sample these two in any case; a missing one falls
    // back to unit 0 rather than to whatever the last draw left there.
    if (useMaterialPrefix) {
        if (!specularBound) {
            SetSampler(program, materialPrefix + textureSpecularName + "1", 0);
        }
        if (!normalBound) {
            SetSampler(program, materialPrefix + textureNormalName + "1", 0);
        }
    }

    if (depthMap != 0) {
        // With two textures on units 0 and 1 the cube map goes to unit 3. Its unit differs from
        // theirs, since samplers of different types must not share one in a draw.
        const int unit = static_cast<int>(textures.size()) + 1;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        SetSampler(program, "depthMap", unit);
        glBindTexture(GL_TEXTURE_CUBE_MAP, depthMap);
    }
}

void Mesh::Draw(std::uint32_t program, std::uint32_t depthMap, bool useMaterialPrefix) const
{
    BindTextures(program, depthMap, useMaterialPrefix);
    if (useColor) {
        glUniform3fv(glGetUniformLocation(program, "drawColor"), 1, glm::value_ptr(color));
    }
    DrawGeometry();
    // BindTextures leaves the last unit it used active; later code that binds a texture without
    // choosing a unit gets unit 0.
    glActiveTexture(GL_TEXTURE0);
}

void Mesh::DrawGeometry() const
{
    buffers.Bind();
    if (indices.empty()) {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    } else {
        // With an index buffer bound, the null pointer is an offset of 0 into it.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

// Gives every vertex the tangent and bitangent of the first triangle, which holds only for a flat
// face with one even texture mapping. On missing corners or a degenerate triangle the vertices
// keep the values they had.
void Mesh::ComputeFaceTangents(std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices)
{
    // The first triangle: through the index list when the face has one.
    std::array<std::size_t, 3> corner{0, 1, 2};
    if (indices.size() >= 3) {
        corner = {indices[0], indices[1], indices[2]};
    }
    for (std::size_t c : corner) {
        if (c >= vertices.size()) {
            return;
        }
    }
    const Vertex& v0 = vertices[corner[0]];
    const Vertex& v1 = vertices[corner[1]];
    const Vertex& v2 = vertices[corner[2]];
    const glm::vec3 e1 = v1.position - v0.position;
    const glm::vec3 e2 = v2.position - v0.position;
    const glm::vec2 d1 = v1.texCoords - v0.texCoords;
    const glm::vec2 d2 = v2.texCoords - v0.texCoords;
    const float determinant = d1.x * d2.y - d2.x * d1.y;
    // Zero when the triangle's texture coordinates lie on one line: they then give no direction,
    // and the division below would fail.
    if (determinant == 0.0f || !std::isfinite(determinant)) {
        return;
    }
    const float f = 1.0f / determinant;
    // Solves e1 = d1.x * T + d1.y * B and e2 = d2.x * T + d2.y * B. With e1 = (2, 0, 0), e2 = (0,
    // 2, 0), d1 = (1, 0) and d2 = (0, 1), T is (2, 0, 0) and B is (0, 2, 0), each scaled to length
    // 1 below.
    const glm::vec3 tangent = f * (d2.y * e1 - d1.y * e2);
    const glm::vec3 bitangent = f * (d1.x * e2 - d2.x * e1);
    // Normalising a zero vector would put NaN into every vertex.
    if (glm::dot(tangent, tangent) == 0.0f || glm::dot(bitangent, bitangent) == 0.0f) {
        return;
    }
    for (Vertex& vertex : vertices) {
        vertex.tangent = glm::normalize(tangent);
        vertex.bitangent = glm::normalize(bitangent);
    }
}

} // namespace oru::quor::Resources
