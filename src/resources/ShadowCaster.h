#pragma once

#include "resources/VertexBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oru::quor::Resources {

// A model's surface as positions and triangles only: what a depth pass draws.
struct CasterGeometry {
    std::vector<float> positions; // three floats a vertex
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

// How far (world units) the vertices a model's stand-in for the shadow pass
// leaves out may lie from it: about a shadow texel at the distances a room's
// light sees its targets from, and the constant part of the lighting's depth
// bias, so the stand-in's shadows differ from the model's by no more than the
// shadow map's own rounding (figures in the README).
inline constexpr float shadowCasterTolerance = 0.01f;

// The surface's valid triangles (those with every index in range) over one
// vertex for each position they use, in the order they first use them.
CasterGeometry WeldPositions(const CasterGeometry& surface);

// The surface with vertices merged wherever positions coincide (normals and
// texture seams split them for drawing, not for depth), then simplified for as
// long as no vertex it leaves out lies further than tolerance (in the
// positions' own units) from the result; between the vertices it keeps, a flat
// triangle may sag a few times that into a curved surface. The vertices kept
// are the surface's own, so the result stays within its bounds. Triangles with
// an index out of range are left out. A surface of more than mostTriangles is
// only welded: the simplifier's time grows faster than the surface, and a
// model that large must not hold up the start-up.
inline constexpr std::size_t mostSimplifiedTriangles = 250000;
CasterGeometry SimplifyForShadows(const CasterGeometry& surface, float tolerance,
                                  std::size_t mostTriangles = mostSimplifiedTriangles);

// True when every edge of the triangles is shared by exactly two of them, run
// once each way: a closed surface wound one way round, whose nearest point
// along any ray from outside faces the ray's origin.
bool IsClosedSurface(const CasterGeometry& surface);

// A simplified surface on the GPU: a vertex array reading positions at
// location 0, its vertex buffer and its index buffer. A closed surface is drawn
// without the triangles facing away, which a depth pass never keeps: on a
// software rasterizer a target close to its room's light covers much of a cube
// face, front and back. Move-only; a default-constructed caster owns nothing
// and draws nothing.
class ShadowCaster {
  public:
    ShadowCaster() = default;
    // Needs a current context; leaves no vertex array bound.
    explicit ShadowCaster(const CasterGeometry& geometry);

    ShadowCaster(const ShadowCaster&) = delete;
    ShadowCaster& operator=(const ShadowCaster&) = delete;
    ShadowCaster(ShadowCaster&& other) noexcept;
    ShadowCaster& operator=(ShadowCaster&& other) noexcept;

    // With the depth program current; leaves face culling off. mirrored: the
    // model matrix turns the surface inside out (a negative determinant), so
    // its back faces are the ones wound the other way.
    void Draw(bool mirrored = false) const;
    bool Empty() const { return buffers.IndexCount() == 0; }
    bool Closed() const { return closed; }
    std::size_t TriangleCount() const { return buffers.IndexCount() / 3; }

  private:
    VertexBuffer buffers; // positions at location 0, and the triangles' indices
    bool closed = false;
};

} // namespace oru::quor::Resources
