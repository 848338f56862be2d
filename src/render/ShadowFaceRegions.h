#pragma once

#include "render/ShadowTransforms.h"
#include "render/ViewFrustum.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace oru::quor::Renderer::OpenGL {

// The six faces of a depth cube map, one bit each in face order.
inline constexpr std::uint32_t allShadowFaces = 0x3f;

// Pixels [x0, x1) x [y0, y1) of one cube face, in the face's viewport.
struct FaceRegion {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = shadowMapSize;
    std::int32_t y1 = shadowMapSize;

    bool WholeFace() const { return x0 <= 0 && y0 <= 0 && x1 >= shadowMapSize && y1 >= shadowMapSize; }
    bool operator==(const FaceRegion&) const = default;
};

// The part of a depth cube map a pass renders again: the faces (bit i: face i)
// and in each of them the region that can differ from what the map holds.
struct ShadowMapUpdate {
    std::uint32_t faces = 0;
    std::array<FaceRegion, 6> regions{};

    static ShadowMapUpdate Everything() { return {allShadowFaces, {}}; }
    bool Nothing() const { return faces == 0; }
    // Widens face's region to take in region (a face not yet changed gets region).
    void Add(std::uint32_t face, const FaceRegion& region);
};

// Where a box (world space) lands in a cube face seen through faceMatrix, grown
// by a texel each way so no partly covered texel is left out; the whole face
// when part of the box lies behind the light's plane of that face.
// The box must be known to reach into the face's frustum.
FaceRegion ProjectedRegion(const glm::mat4& faceMatrix, const glm::vec3& low, const glm::vec3& high);

// The part of a depth cube map one render of a pass can change: whole faces,
// or a region of one face. Whatever lies outside it can be left undrawn.
class ShadowPassArea {
  public:
    static ShadowPassArea WholeFaces() { return ShadowPassArea(); }
    // The pixels of region in the face seen through faceMatrix.
    static ShadowPassArea Region(const glm::mat4& faceMatrix, const FaceRegion& region);
    // False only when nothing in the box can reach the area.
    bool Reaches(const glm::vec3& low, const glm::vec3& high) const;

  private:
    ShadowPassArea() = default;
    explicit ShadowPassArea(const glm::mat4& regionMatrix) : frustum(regionMatrix) {}
    std::optional<ViewFrustum> frustum;
};

// The faces of update whose regions the picture may show: a region's shadow falls
// within the room's draw bounds [roomLow, roomHigh] along the directions it covers
// from lightPos (and a few texels around, which soft shadows read too). A face
// whose shadow lies wholly outside the camera's view can wait until it comes
// into view.
std::uint32_t FacesShadowingTheView(const ShadowMapUpdate& update, const glm::vec3& lightPos, float nearPlane,
                                    float farPlane, const glm::vec3& roomLow, const glm::vec3& roomHigh,
                                    const ViewFrustum& view);

} // namespace oru::quor::Renderer::OpenGL
