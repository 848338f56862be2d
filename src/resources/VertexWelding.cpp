#include "resources/VertexWelding.h"

#include <meshoptimizer.h>

#include <algorithm>

namespace oru::quor::Resources {

void WeldIdenticalVertices(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices)
{
    if (indices.empty() ||
        std::any_of(indices.begin(), indices.end(), [&](std::uint32_t index) { return index >= vertices.size(); })) {
        return;
    }
    // New numbers in the order the triangles first use each vertex, which
    // keeps fetching them in step with drawing.
    std::vector<unsigned int> remap(vertices.size());
    const std::size_t unique = meshopt_generateVertexRemap(remap.data(), indices.data(), indices.size(),
                                                           vertices.data(), vertices.size(), sizeof(Vertex));
    std::vector<Vertex> welded(unique);
    meshopt_remapVertexBuffer(welded.data(), vertices.data(), vertices.size(), sizeof(Vertex), remap.data());
    meshopt_remapIndexBuffer(indices.data(), indices.data(), indices.size(), remap.data());
    vertices = std::move(welded);
}

} // namespace oru::quor::Resources
