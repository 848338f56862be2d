#pragma once

#include <glm/glm.hpp>

#include <cstddef>

namespace oru::quor::Resources {

// The layout of every mesh's vertex buffer: 14 floats, attribute locations 0 to 4
// in field order.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec2 texCoords{0.0f};
    glm::vec3 tangent{0.0f};
    glm::vec3 bitangent{0.0f};
};

static_assert(sizeof(Vertex) == 56, "the vertex buffer layout needs 14 packed floats");
static_assert(offsetof(Vertex, normal) == 12 && offsetof(Vertex, texCoords) == 24 && offsetof(Vertex, tangent) == 32 &&
              offsetof(Vertex, bitangent) == 44);

} // namespace oru::quor::Resources
