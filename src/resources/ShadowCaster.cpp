/*
 * Turns an indexed surface into a smaller, position-only mesh and draws it for depth passes.
 * Geometry goes through welding, simplification and compaction on the CPU, then ShadowCaster
 * uploads the result and remembers whether it is closed. Welding has to come before the closed
 * test, because that test compares vertex numbers: two vertices at one position would look like an
 * open seam. The closed flag then decides in Draw whether faces may be culled.
 */
#include "resources/ShadowCaster.h"

#include <GL/glew.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <map>
#include <utility>

namespace oru::quor::Resources {

namespace {

constexpr std::size_t stride = 3 * sizeof(float);

// Only the vertices the triangles use, in the order they are first used.
CasterGeometry Compacted(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices)
{
    const std::size_t vertexCount = positions.size() / 3;
    std::vector<std::uint32_t> remap(vertexCount);
    // The remap numbers vertices by first use and returns how many are used. With five vertices
    // and indices 4 2 0, vertex 4 becomes 0, 2 becomes 1 and 0 becomes 2; kept is 3, so nine
    // floats are stored and vertices 1 and 3 vanish.
    const std::size_t kept =
        meshopt_optimizeVertexFetchRemap(remap.data(), indices.data(), indices.size(), vertexCount);
    CasterGeometry result;
    result.indices.resize(indices.size());
    meshopt_remapIndexBuffer(result.indices.data(), indices.data(), indices.size(), remap.data());
    result.positions.resize(kept * 3);
    meshopt_remapVertexBuffer(result.positions.data(), positions.data(), vertexCount, stride, remap.data());
    return result;
}

} // namespace

CasterGeometry WeldPositions(const CasterGeometry& surface)
{
    const std::size_t vertexCount = surface.positions.size() / 3;
    std::vector<std::uint32_t> indices;
    indices.reserve(surface.indices.size());
    // The bound i + 2 drops an incomplete triangle at the end: seven indices yield two triangles.
    for (std::size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        const auto* triangle = &surface.indices[i];
        // Checked before the library sees the indices, since it uses them to address vertices
        // without reporting a bad one.
        if (triangle[0] < vertexCount && triangle[1] < vertexCount && triangle[2] < vertexCount) {
            indices.insert(indices.end(), triangle, triangle + 3);
        }
    }
    if (indices.empty()) {
        return {};
    }
    // Positions are compared bit for bit: adding zero turns a -0 (as files
    // write it) into the 0 beside it.
    std::vector<float> positions(surface.positions.begin(), surface.positions.begin() + 3 * vertexCount);
    for (float& coordinate : positions) {
        coordinate += 0.0f;
    }
    // Indices of vertices at one position are all redirected to whichever of them is used first.
    // They still number the full position array, so Compacted must follow to remove the
    // duplicates.
    std::vector<std::uint32_t> shared(indices.size());
    meshopt_generateShadowIndexBuffer(shared.data(), indices.data(), indices.size(), positions.data(), vertexCount,
                                      stride, stride);
    return Compacted(positions, shared);
}

CasterGeometry SimplifyForShadows(const CasterGeometry& surface, float tolerance, std::size_t mostTriangles)
{
    // Vertices split only by their normals or texture coordinates become one,
    // so the simplifier sees a connected surface instead of patches with seams;
    // it works on the vertices left in use.
    const CasterGeometry welded = WeldPositions(surface);
    if (welded.indices.empty()) {
        return {};
    }
    if (welded.TriangleCount() > mostTriangles) {
        return welded;
    }

    // The simplifier's error is relative to the surface's extent.
    const std::size_t weldedCount = welded.positions.size() / 3;
    const float extent = meshopt_simplifyScale(welded.positions.data(), weldedCount, stride);
    // A tolerance of 0.01 on a surface 2 units across becomes 0.005. When all positions coincide
    // the extent is 0, and the test avoids dividing by it.
    const float relativeError = extent > 0.0f ? tolerance / extent : 0.0f;
    // The simplifier needs room for as many indices as it is given; the resize afterwards trims
    // the buffer to the count it returns. Its target count of 0 leaves the error limit, not a
    // triangle budget, to stop it.
    std::vector<std::uint32_t> simplified(welded.indices.size());
    simplified.resize(meshopt_simplify(simplified.data(), welded.indices.data(), welded.indices.size(),
                                       welded.positions.data(), weldedCount, stride, 0, relativeError));
    // In an order the vertex stage's cache reuses well.
    meshopt_optimizeVertexCache(simplified.data(), simplified.data(), simplified.size(), weldedCount);
    // Compaction comes last because it numbers vertices by the final triangle order.
    return Compacted(welded.positions, simplified);
}

bool IsClosedSurface(const CasterGeometry& surface)
{
    if (surface.indices.empty() || surface.indices.size() % 3 != 0) {
        return false;
    }
    // Each directed edge once, and its reverse as often.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t t = 0; t < surface.indices.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t from = surface.indices[t + k];
            const std::uint32_t to = surface.indices[t + (k + 1) % 3];
            // A repeated direction means two neighbours wound against each other, or more than two
            // triangles on one edge. An edge from a vertex to itself belongs to a collapsed
            // triangle.
            if (from == to || ++edges[{from, to}] > 1) {
                return false;
            }
        }
    }
    // A lone triangle 0 1 2 has edges 0-1, 1-2 and 2-0 but no reverses, so it fails here; a
    // consistently wound tetrahedron has 12 directed edges that pair up.
    return std::all_of(edges.begin(), edges.end(), [&edges](const auto& edge) {
        return edges.contains({edge.first.second, edge.first.first});
    });
}

ShadowCaster::ShadowCaster(const CasterGeometry& geometry) : closed(IsClosedSurface(geometry))
{
    if (!geometry.indices.empty()) {
        buffers = VertexBuffer::Positions(geometry.positions, geometry.indices);
    }
}

// Resetting closed along with the buffers leaves the source like a default-constructed caster.
ShadowCaster::ShadowCaster(ShadowCaster&& other) noexcept
    : buffers(std::move(other.buffers)), closed(std::exchange(other.closed, false))
{
}

ShadowCaster& ShadowCaster::operator=(ShadowCaster&& other) noexcept
{
    if (this != &other) {
        buffers = std::move(other.buffers);
        closed = std::exchange(other.closed, false);
    }
    return *this;
}

void ShadowCaster::Draw(bool mirrored) const
{
    if (Empty()) {
        return;
    }
    // Culling needs a closed surface: there a front face lies nearer the light than any back face.
    // An open sheet seen from behind would lose its shadow.
    if (closed) {
        glEnable(GL_CULL_FACE);
        glCullFace(mirrored ? GL_FRONT : GL_BACK);
    }
    buffers.Bind();
    // The null pointer is a byte offset of 0 into the index buffer held by the bound vertex array.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(buffers.IndexCount()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

} // namespace oru::quor::Resources
