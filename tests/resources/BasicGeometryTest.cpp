/*
 * Checks constant vertex tables and the tangent frames of faces by arithmetic alone, with nothing
 * drawn. The tables are flat float arrays, so each test picks its values out by a stride and
 * derives the expected winding, normals or texture coordinates from the positions. The tangent
 * tests build small faces with Quad, let Mesh::ComputeFaceTangents write into the vertices in
 * place, and compare the result with directions worked out by hand.
 */
#include "resources/BasicGeometry.h"
#include "resources/Mesh.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using oru::tools::BasicGeometry;

// The stride counts floats, not bytes, and the position must come first in a vertex: stride 8 and
// vertex 2 read floats 16, 17 and 18. The index is not checked, so vertex * stride + 2 has to stay
// below N.
template <std::size_t N> glm::vec3 Position(const std::array<float, N>& table, std::size_t stride, std::size_t vertex)
{
    return {table[vertex * stride], table[vertex * stride + 1], table[vertex * stride + 2]};
}

TEST(BasicGeometry, TablesHaveTheirExactSizes)
{
    // Vertices times floats per vertex: 6 * 4, 36 * 3, 6 * 5, 36 * 8 and 36 * 5. The loops further
    // down rely on these counts.
    EXPECT_EQ(BasicGeometry::quadVertices.size(), 24u);
    EXPECT_EQ(BasicGeometry::skyboxVertices.size(), 108u);
    EXPECT_EQ(BasicGeometry::planeVertices.size(), 30u);
    EXPECT_EQ(BasicGeometry::cubeVertsTexNorm.size(), 288u);
    EXPECT_EQ(BasicGeometry::cubeVertsTex.size(), 180u);
    // What the screen quad and the skybox upload.
    EXPECT_EQ(sizeof BasicGeometry::quadVertices, 96u);
    EXPECT_EQ(sizeof BasicGeometry::skyboxVertices, 432u);
}

TEST(BasicGeometry, ScreenQuadCoversClipSpaceCounterClockwiseAndShowsTexturesUpright)
{
    const auto& q = BasicGeometry::quadVertices;
    float area = 0.0f;
    for (int t = 0; t < 2; ++t) {
        const glm::vec2 a(q[(t * 3) * 4], q[(t * 3) * 4 + 1]);
        const glm::vec2 b(q[(t * 3 + 1) * 4], q[(t * 3 + 1) * 4 + 1]);
        const glm::vec2 c(q[(t * 3 + 2) * 4], q[(t * 3 + 2) * 4 + 1]);
        // Half the cross product of two edges, positive when the corners turn counter-clockwise
        // with y up. (-1, -1), (1, -1), (1, 1) give 0.5 * (2 * 2 - 2 * 0) = 2, half of the square.
        const float signedArea = 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        EXPECT_GT(signedArea, 0.0f) << "triangle " << t << " is not counter-clockwise";
        area += signedArea;
    }
    EXPECT_FLOAT_EQ(area, 4.0f); // the whole of [-1, 1]²
    for (int v = 0; v < 6; ++v) {
        const float x = q[v * 4], y = q[v * 4 + 1], s = q[v * 4 + 2], t = q[v * 4 + 3];
        // u follows x and v follows y: neither mirrored nor upside down.
        EXPECT_FLOAT_EQ(s, (x + 1.0f) / 2.0f);
        EXPECT_FLOAT_EQ(t, (y + 1.0f) / 2.0f);
    }
}

TEST(BasicGeometry, SkyboxTrianglesFaceInwardsOnAllSixSides)
{
    const auto& s = BasicGeometry::skyboxVertices;
    std::array<int, 6> trianglesPerSide{};
    for (std::size_t t = 0; t < 12; ++t) {
        const glm::vec3 a = Position(s, 3, t * 3), b = Position(s, 3, t * 3 + 1), c = Position(s, 3, t * 3 + 2);
        for (const glm::vec3& p : {a, b, c}) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(std::abs(p[axis]), 1.0f);
            }
        }
        const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        const glm::vec3 centre = (a + b + c) / 3.0f;
        // Counter-clockwise seen from inside: the winding normal points to the cube's centre.
        EXPECT_LT(glm::dot(normal, centre), 0.0f) << "triangle " << t;
        // The unit normal lies along one axis, so 0.5 tells its long component from the two near
        // 0. Slots go by the normal, which points inwards: the side at x = 1 counts in slot 0.
        const int axis = std::abs(normal.x) > 0.5f ? 0 : std::abs(normal.y) > 0.5f ? 1 : 2;
        ++trianglesPerSide[axis * 2 + (normal[axis] < 0 ? 0 : 1)];
    }
    for (int count : trianglesPerSide) {
        EXPECT_EQ(count, 2);
    }
}

TEST(BasicGeometry, UnitCubeHasOutwardNormalsAndItsTexturedTwinMatchesIt)
{
    const auto& n = BasicGeometry::cubeVertsTexNorm;
    const auto& t = BasicGeometry::cubeVertsTex;
    for (std::size_t v = 0; v < 36; ++v) {
        const glm::vec3 p = Position(n, 8, v);
        const glm::vec3 normal(n[v * 8 + 3], n[v * 8 + 4], n[v * 8 + 5]);
        EXPECT_FLOAT_EQ(glm::length(normal), 1.0f);
        // A unit cube around the origin has its faces 0.5 out along their normals; a normal turned
        // inwards would give -0.5.
        EXPECT_FLOAT_EQ(glm::dot(p, normal), 0.5f) << "vertex " << v << " is not on its face";
        EXPECT_EQ(Position(t, 5, v), p);
        EXPECT_EQ(t[v * 5 + 3], n[v * 8 + 6]);
        EXPECT_EQ(t[v * 5 + 4], n[v * 8 + 7]);
    }
}

TEST(BasicGeometry, FloorPlaneTilesItsTextureTwice)
{
    const auto& p = BasicGeometry::planeVertices;
    for (std::size_t v = 0; v < 6; ++v) {
        EXPECT_EQ(p[v * 5 + 1], -0.5f);
        EXPECT_EQ(std::abs(p[v * 5]), 5.0f);
        // u grows with x but v grows towards -z: the corner at x = 5, z = -5 has (2, 2).
        EXPECT_FLOAT_EQ(p[v * 5 + 3], p[v * 5] > 0 ? 2.0f : 0.0f);
        EXPECT_FLOAT_EQ(p[v * 5 + 4], p[v * 5 + 2] < 0 ? 2.0f : 0.0f);
    }
}

// Tangent frames need no context: they are computed before the upload.
using oru::quor::Resources::Mesh;
using oru::quor::Resources::Vertex;

std::vector<Vertex> Quad(const std::array<glm::vec3, 6>& positions, const std::array<glm::vec2, 6>& uvs)
{
    std::vector<Vertex> vertices(6);
    for (std::size_t i = 0; i < 6; ++i) {
        vertices[i].position = positions[i];
        vertices[i].texCoords = uvs[i];
    }
    return vertices;
}

TEST(FaceTangents, FollowTheTextureAxesOfTheFirstTriangle)
{
    // A floor whose u runs along +x and v along +z.
    auto floor = Quad({glm::vec3(0, 0, 0), {4, 0, 0}, {4, 0, 4}, {0, 0, 0}, {4, 0, 4}, {0, 0, 4}},
                      {glm::vec2(0, 0), {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}});
    // Without indices the vertices form triangles in order. The first edge is 4 long yet the
    // expected tangent has length 1, so the frame must be normalised.
    Mesh::ComputeFaceTangents(floor, {});
    for (const Vertex& v : floor) {
        EXPECT_NEAR(glm::distance(v.tangent, glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::distance(v.bitangent, glm::vec3(0, 0, 1)), 0.0f, 1e-6f);
    }

    // A wall with u running along -z: the frame follows the texture, not the axes.
    auto wall = Quad({glm::vec3(0, 0, 4), {0, 0, 0}, {0, 3, 0}, {0, 0, 4}, {0, 3, 0}, {0, 3, 4}},
                     {glm::vec2(0, 0), {2, 0}, {2, 1.5f}, {0, 0}, {2, 1.5f}, {0, 1.5f}});
    Mesh::ComputeFaceTangents(wall, {});
    // The first edge, (0, 0, -4), spans 2 in u alone, hence -z; the second adds (0, 3, 0) for 1.5
    // in v, hence +y. Vertex 5 is in the second triangle only and still gets this frame.
    EXPECT_NEAR(glm::distance(wall[5].tangent, glm::vec3(0, 0, -1)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(wall[5].bitangent, glm::vec3(0, 1, 0)), 0.0f, 1e-6f);
}

TEST(FaceTangents, IndexedFaceUsesItsFirstIndexedTriangleAndDegenerateCoordinatesLeaveZero)
{
    // Vertex order scrambled; the index list names the real first triangle.
    auto indexed = Quad({glm::vec3(0, 0, 4), {0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {9, 9, 9}, {9, 9, 9}},
                        {glm::vec2(0, 1), {0, 0}, {1, 0}, {1, 1}, {5, 5}, {5, 5}});
    // Vertex 0, checked below, is used by the second triangle only; 4 and 5 are filler that no
    // index names.
    Mesh::ComputeFaceTangents(indexed, {1, 2, 3, 1, 3, 0});
    EXPECT_NEAR(glm::distance(indexed[0].tangent, glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(indexed[0].bitangent, glm::vec3(0, 0, 1)), 0.0f, 1e-6f);

    // All texture coordinates equal: no frame can be derived, and no NaN may appear.
    auto flat = Quad({glm::vec3(0, 0, 0), {1, 0, 0}, {1, 0, 1}, {0, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {});
    // The divisor du1 * dv2 - du2 * dv1 is 0 here. A NaN would fail the comparisons below too,
    // since it equals nothing.
    Mesh::ComputeFaceTangents(flat, {});
    for (const Vertex& v : flat) {
        EXPECT_EQ(v.tangent, glm::vec3(0.0f));
        EXPECT_EQ(v.bitangent, glm::vec3(0.0f));
    }
}

} // namespace
