/*
 * Checks that welding merges vertices whose bytes are identical and leaves the triangles
 * unchanged. The first two tests keep a copy of the mesh, weld another copy in place and hand both
 * to ExpectSameTriangles, which compares them corner by corner through the indices. The last test
 * covers vertices that no index uses, and input that has to come back with its vertex count and
 * indices unchanged.
 */
#include "resources/VertexWelding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using oru::quor::Resources::Vertex;
using oru::quor::Resources::WeldIdenticalVertices;

Vertex At(float x, float y)
{
    Vertex vertex;
    vertex.position = {x, y, 0.0f};
    vertex.normal = {0.0f, 0.0f, 1.0f};
    vertex.texCoords = {x, y};
    vertex.tangent = {1.0f, 0.0f, 0.0f};
    vertex.bitangent = {0.0f, 1.0f, 0.0f};
    return vertex;
}

// Compares bytes because 0.0f == -0.0f holds for floats, while the sign bit sets their bytes
// apart.
bool SameBytes(const Vertex& a, const Vertex& b)
{
    return std::memcmp(&a, &b, sizeof(Vertex)) == 0;
}

// Each triangle, in order, still has exactly the corners it had.
void ExpectSameTriangles(const std::vector<Vertex>& beforeVertices, const std::vector<std::uint32_t>& beforeIndices,
                         const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices)
{
    // An ASSERT leaves just this helper, so the calling test runs on. The bounds check below has
    // to come before the lookup, since an index past the end would read outside the vector.
    ASSERT_EQ(indices.size(), beforeIndices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        ASSERT_LT(indices[i], vertices.size());
        EXPECT_TRUE(SameBytes(vertices[indices[i]], beforeVertices[beforeIndices[i]])) << "corner " << i;
    }
}

// A quad as the model importer gives it: each triangle with corners of its own.
TEST(VertexWelding, TrianglesShareTheCornersTheyHaveInCommon)
{
    // Corners 0 and 3 are both (0, 0) and corners 2 and 4 are both (1, 1), so six vertices become
    // four. The last corner, (0, 1), is the fourth distinct one and gets index 3.
    const std::vector<Vertex> original{At(0, 0), At(1, 0), At(1, 1), At(0, 0), At(1, 1), At(0, 1)};
    const std::vector<std::uint32_t> originalIndices{0, 1, 2, 3, 4, 5};
    std::vector<Vertex> vertices = original;
    std::vector<std::uint32_t> indices = originalIndices;
    WeldIdenticalVertices(vertices, indices);
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3})) << "numbered in the order of first use";
    ExpectSameTriangles(original, originalIndices, vertices, indices);
}

// Corners at one place that differ in anything the shaders read are different
// vertices, down to the sign of a zero.
TEST(VertexWelding, CornersThatDifferInAnyValueStayApart)
{
    struct Case {
        const char* name;
        void (*change)(Vertex&);
    };
    const std::vector<Case> cases = {
        {"normal", [](Vertex& v) { v.normal.z = 0.999f; }},
        {"texture coordinates", [](Vertex& v) { v.texCoords.x = 0.5f; }},
        {"tangent", [](Vertex& v) { v.tangent.y = 1e-6f; }},
        {"bitangent", [](Vertex& v) { v.bitangent.x = -1e-6f; }},
        {"minus zero", [](Vertex& v) { v.position.z = -0.0f; }},
    };
    for (const Case& c : cases) {
        Vertex changed = At(0, 0);
        c.change(changed);
        // The changed corner stands where the first triangle has At(0, 0). Were the difference
        // missed, those two would merge as well and four vertices would be left instead of five.
        const std::vector<Vertex> original{At(0, 0), At(1, 0), At(1, 1), changed, At(1, 0), At(0, 1)};
        const std::vector<std::uint32_t> originalIndices{0, 1, 2, 3, 4, 5};
        std::vector<Vertex> vertices = original;
        std::vector<std::uint32_t> indices = originalIndices;
        WeldIdenticalVertices(vertices, indices);
        EXPECT_EQ(vertices.size(), 5u) << c.name << ": only the shared edge's far corner merges";
        ExpectSameTriangles(original, originalIndices, vertices, indices);
    }
}

TEST(VertexWelding, UnusedVerticesGoAndListsItCannotReadStayAsTheyAre)
{
    // No index names At(5, 5), so it is dropped and At(1, 0) moves from place 2 to place 1.
    std::vector<Vertex> vertices{At(0, 0), At(5, 5), At(1, 0), At(1, 1)};
    std::vector<std::uint32_t> indices{0, 2, 3};
    WeldIdenticalVertices(vertices, indices);
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_TRUE(SameBytes(vertices[1], At(1, 0)));

    struct Case {
        const char* name;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    // The first two cases hold two identical vertices on purpose: a weld that went ahead would
    // shrink the list and fail the size check. In the first, index 2 is one past the last vertex.
    const std::vector<Case> cases = {
        {"an index past the vertices", {At(0, 0), At(0, 0)}, {0, 1, 2}},
        {"no triangles", {At(0, 0), At(0, 0)}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> kept = c.vertices;
        std::vector<std::uint32_t> keptIndices = c.indices;
        WeldIdenticalVertices(kept, keptIndices);
        EXPECT_EQ(kept.size(), c.vertices.size()) << c.name;
        EXPECT_EQ(keptIndices, c.indices) << c.name;
    }
}

} // namespace
