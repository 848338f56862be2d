#include "resources/ShadowCaster.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

namespace {

using oru::quor::Resources::CasterGeometry;
using oru::quor::Resources::IsClosedSurface;
using oru::quor::Resources::SimplifyForShadows;

void AddVertex(CasterGeometry& surface, glm::vec3 p)
{
    surface.positions.insert(surface.positions.end(), {p.x, p.y, p.z});
}

glm::vec3 VertexAt(const CasterGeometry& surface, std::uint32_t index)
{
    return {surface.positions[3 * index], surface.positions[3 * index + 1], surface.positions[3 * index + 2]};
}

// A sphere of the given radius around the origin, rings x segments quads, with
// shared vertices (poles repeated per segment, as a lathe makes them).
CasterGeometry Sphere(float radius, int rings, int segments)
{
    CasterGeometry sphere;
    for (int r = 0; r <= rings; ++r) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            // The last column is the first again, at the same position.
            const float around =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(s % segments) / static_cast<float>(segments);
            // Exactly at the poles, so their copies share one position.
            const float ring = r == 0 || r == rings ? 0.0f : std::sin(polar);
            const float height = r == 0 ? 1.0f : (r == rings ? -1.0f : std::cos(polar));
            AddVertex(sphere, radius * glm::vec3(ring * std::cos(around), height, ring * std::sin(around)));
        }
    }
    const auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Of the quads at a pole, only the triangle with area.
            if (r + 1 < rings) {
                sphere.indices.insert(sphere.indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            }
            if (r > 0) {
                sphere.indices.insert(sphere.indices.end(), {at(r, s), at(r + 1, s + 1), at(r, s + 1)});
            }
        }
    }
    return sphere;
}

// The same triangles with three vertices of their own each, as a model whose
// normals or texture coordinates differ at every corner is stored.
CasterGeometry Unshared(const CasterGeometry& surface)
{
    CasterGeometry split;
    for (const std::uint32_t index : surface.indices) {
        split.indices.push_back(static_cast<std::uint32_t>(split.positions.size() / 3));
        AddVertex(split, VertexAt(surface, index));
    }
    return split;
}

// A flat square of n x n quads in the plane y = 0, from (0, 0) to (1, 1).
CasterGeometry Grid(int n)
{
    CasterGeometry grid;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            AddVertex(grid, {static_cast<float>(x) / static_cast<float>(n), 0.0f,
                             static_cast<float>(z) / static_cast<float>(n)});
        }
    }
    const auto at = [n](int x, int z) { return static_cast<std::uint32_t>(z * (n + 1) + x); };
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            grid.indices.insert(grid.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            grid.indices.insert(grid.indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    }
    return grid;
}

std::pair<glm::vec3, glm::vec3> Bounds(const CasterGeometry& surface)
{
    glm::vec3 low(INFINITY);
    glm::vec3 high(-INFINITY);
    for (std::uint32_t i = 0; i < surface.positions.size() / 3; ++i) {
        low = glm::min(low, VertexAt(surface, i));
        high = glm::max(high, VertexAt(surface, i));
    }
    return {low, high};
}

TEST(ShadowCaster, CurvedSurfaceKeepsItsShapeWithinTheTolerance)
{
    constexpr float tolerance = 0.01f;
    const CasterGeometry sphere = Sphere(1.0f, 48, 96);
    const CasterGeometry caster = SimplifyForShadows(sphere, tolerance);

    ASSERT_GT(caster.TriangleCount(), 0u);
    EXPECT_LT(caster.TriangleCount(), sphere.TriangleCount() / 3) << "a fine sphere has triangles to spare";

    std::set<std::tuple<float, float, float>> original;
    for (std::uint32_t i = 0; i < sphere.positions.size() / 3; ++i) {
        const glm::vec3 p = VertexAt(sphere, i);
        original.emplace(p.x, p.y, p.z);
    }
    float deepest = 0.0f;
    for (std::size_t t = 0; t < caster.indices.size(); t += 3) {
        glm::vec3 centre(0.0f);
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_LT(caster.indices[t + k], caster.positions.size() / 3);
            const glm::vec3 corner = VertexAt(caster, caster.indices[t + k]);
            EXPECT_TRUE(original.contains({corner.x, corner.y, corner.z})) << "corners are the sphere's own vertices";
            centre += corner / 3.0f;
        }
        // A flat triangle across the sphere lies inside it, deepest at its middle.
        deepest = std::max(deepest, 1.0f - glm::length(centre));
    }
    // The simplifier bounds how far the vertices it removes lie from the
    // result; between the kept ones a flat triangle sags a little deeper.
    EXPECT_LE(deepest, 3.0f * tolerance) << "no triangle cuts deep into the sphere";

    const auto [low, high] = Bounds(caster);
    EXPECT_LE(glm::distance(low, glm::vec3(-1.0f)), 3.0f * tolerance);
    EXPECT_LE(glm::distance(high, glm::vec3(1.0f)), 3.0f * tolerance);
}

TEST(ShadowCaster, TrianglesWithCornersOfTheirOwnSimplifyLikeSharedOnes)
{
    // Imported models split vertices wherever normals or texture coordinates
    // differ; merging them by position is what lets the surface simplify.
    const CasterGeometry sphere = Sphere(1.0f, 48, 96);
    const CasterGeometry shared = SimplifyForShadows(sphere, 0.01f);
    const CasterGeometry split = SimplifyForShadows(Unshared(sphere), 0.01f);
    EXPECT_LT(split.TriangleCount(), sphere.TriangleCount() / 3);
    EXPECT_NEAR(static_cast<double>(split.TriangleCount()), static_cast<double>(shared.TriangleCount()),
                0.1 * static_cast<double>(shared.TriangleCount()));
    EXPECT_LE(split.positions.size() / 3, 3 * split.TriangleCount()) << "only the vertices still in use are kept";
}

TEST(ShadowCaster, FlatAndSharpSurfacesSimplifyAsFarAsTheirShapeAllows)
{
    // A flat square needs two triangles whatever its tessellation.
    const CasterGeometry flat = SimplifyForShadows(Grid(16), 0.001f);
    EXPECT_LE(flat.TriangleCount(), 4u);
    const auto [low, high] = Bounds(flat);
    EXPECT_EQ(low, glm::vec3(0.0f));
    EXPECT_EQ(high, glm::vec3(1.0f, 0.0f, 1.0f));

    // A coarse sphere has nothing to spare within a tight tolerance.
    const CasterGeometry coarse = Sphere(1.0f, 4, 8);
    EXPECT_EQ(SimplifyForShadows(coarse, 0.001f).TriangleCount(), coarse.TriangleCount());
}

// Beyond the limit the surface is only welded, never simplified: the work a
// model's stand-in costs stays in proportion to the model.
TEST(ShadowCaster, ASurfaceBeyondTheLimitIsOnlyWelded)
{
    const CasterGeometry grid = Grid(16);
    const CasterGeometry welded = WeldPositions(grid);
    const CasterGeometry within = SimplifyForShadows(grid, 0.001f, grid.TriangleCount());
    const CasterGeometry beyond = SimplifyForShadows(grid, 0.001f, grid.TriangleCount() - 1);
    EXPECT_LE(within.TriangleCount(), 4u);
    EXPECT_EQ(beyond.TriangleCount(), grid.TriangleCount());
    EXPECT_EQ(beyond.indices, welded.indices);
    EXPECT_EQ(beyond.positions, welded.positions);
}

TEST(ShadowCaster, BrokenOrEmptyInputGivesOnlyTheValidTriangles)
{
    struct Case {
        const char* what;
        CasterGeometry surface;
        std::size_t triangles;
    };
    CasterGeometry outOfRange = Sphere(1.0f, 4, 8);
    const std::size_t valid = outOfRange.TriangleCount();
    outOfRange.indices.insert(outOfRange.indices.end(), {0, 1, 999});
    CasterGeometry ragged = Sphere(1.0f, 4, 8);
    ragged.indices.push_back(0); // half a triangle at the end
    CasterGeometry noTriangles = Sphere(1.0f, 4, 8);
    noTriangles.indices.clear();
    for (const Case& c :
         {Case{"nothing", {}, 0}, Case{"positions without triangles", noTriangles, 0},
          Case{"an index past the vertices", outOfRange, valid}, Case{"a trailing partial triangle", ragged, valid}}) {
        SCOPED_TRACE(c.what);
        const CasterGeometry caster = SimplifyForShadows(c.surface, 0.0f);
        EXPECT_EQ(caster.TriangleCount(), c.triangles);
        for (const std::uint32_t index : caster.indices) {
            EXPECT_LT(index, caster.positions.size() / 3);
        }
    }
}

TEST(ShadowCaster, OnlyASurfaceClosedAndWoundOneWayIsClosed)
{
    // The sphere's seam and poles repeat vertices: merged, it is closed.
    const CasterGeometry sphere = SimplifyForShadows(Sphere(1.0f, 8, 16), 0.0f);
    CasterGeometry holed = sphere;
    holed.indices.resize(holed.indices.size() - 3);
    CasterGeometry flipped = sphere;
    std::swap(flipped.indices[0], flipped.indices[1]);
    CasterGeometry doubled = sphere;
    doubled.indices.insert(doubled.indices.end(), sphere.indices.begin(), sphere.indices.begin() + 3);
    CasterGeometry twoSpheres = sphere;
    const auto offset = static_cast<std::uint32_t>(sphere.positions.size() / 3);
    twoSpheres.positions.insert(twoSpheres.positions.end(), sphere.positions.begin(), sphere.positions.end());
    for (const std::uint32_t index : sphere.indices) {
        twoSpheres.indices.push_back(offset + index);
    }
    struct Case {
        const char* what;
        const CasterGeometry& surface;
        bool closed;
    };
    const CasterGeometry nothing;
    const CasterGeometry flat = Grid(4);
    for (const Case& c : {Case{"a sphere", sphere, true}, Case{"two spheres", twoSpheres, true},
                          Case{"a sphere with a hole", holed, false}, Case{"one triangle turned over", flipped, false},
                          Case{"one triangle twice", doubled, false}, Case{"a flat square", flat, false},
                          Case{"nothing", nothing, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsClosedSurface(c.surface), c.closed);
    }
}

} // namespace
