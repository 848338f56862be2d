#pragma once

#include "render/ShadowTransforms.h"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Resources {
class Model;
}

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

// The part of a depth cube map one render of a pass can change: whole faces,
// or a region of one face. Whatever lies outside it can be left undrawn.
class ShadowPassArea;

// Where a box (world space) lands in a cube face seen through faceMatrix, grown
// by a texel each way so no partly covered texel is left out; the whole face
// when part of the box lies behind the light's plane of that face.
// The box must be known to reach into the face's frustum.
FaceRegion ProjectedRegion(const glm::mat4& faceMatrix, const glm::vec3& low, const glm::vec3& high);

// What each face of a room's depth cube map was last rendered from: the light
// position, the depth range, the room's meshes and where each target's model
// stood. A face whose record still matches the room would be rendered into
// exactly the same depths, so the pass can leave it out. Faces keep records of
// their own, so a face that waits keeps what it last showed. A fresh record
// matches nothing.
class ShadowMapContent {
  public:
    // What to render again: nothing while everything matches; a whole face when
    // the light, the depth range, the meshes or the targets' models changed
    // since the face was rendered; else, in the faces that see a moved target,
    // the region covering where it stood and where it stands now.
    ShadowMapUpdate Changes(const Level::SceneRoom& room, const glm::vec3& lightPos, float nearPlane,
                            float farPlane) const;
    // Remembers the state the faces (bit i: face i) have just been rendered
    // from. Reuses its storage, so a steady level records without allocating.
    void Record(const Level::SceneRoom& room, const glm::vec3& lightPos, float nearPlane, float farPlane,
                std::uint32_t faces = allShadowFaces);
    void Forget();
    // The faces (bit i: face i) rendered from no state at all yet.
    std::uint32_t MissingFaces() const;

  private:
    struct TargetPose {
        std::int32_t modelHandle = -1;
        glm::mat4 model{1.0f};
    };
    struct FaceRecord {
        bool valid = false;
        glm::vec3 lightPos{0.0f};
        float nearPlane = 0.0f;
        float farPlane = 0.0f;
        std::size_t meshCount = 0;
        std::vector<TargetPose> targets;
    };

    std::array<FaceRecord, 6> faces;
};

// The six planes of a view-projection matrix; a box is outside only when it lies
// wholly behind one plane, so the test may keep a box that is not seen but never
// drops one that is.
class ViewFrustum {
  public:
    explicit ViewFrustum(const glm::mat4& viewProjection);
    bool Intersects(const glm::vec3& low, const glm::vec3& high) const;
    // The same against the four sides alone: any distance from the eye counts.
    bool IntersectsSideways(const glm::vec3& low, const glm::vec3& high) const;

  private:
    // planes: left, right, bottom, top, near, far; the first planeCount are tested.
    bool IntersectsPlanes(const glm::vec3& low, const glm::vec3& high, int planeCount) const;
    glm::vec4 planes[6];
};

// Where the box [low, high] lands on the screen of viewProjection: the bounds
// [ndcLow, ndcHigh] of its corners in normalised device coordinates, which hold
// all of it while every corner lies at least inFront ahead of the eye's plane.
// False, leaving the bounds alone, when a corner does not.
bool ProjectBox(const glm::mat4& viewProjection, const glm::vec3& low, const glm::vec3& high, float inFront,
                glm::vec2& ndcLow, glm::vec2& ndcHigh);

// Stretches the part [low, high] of clip space's x and y (in normalised device
// coordinates) over the whole of it: crop * viewProjection is the frustum of that
// part of the picture.
glm::mat4 CropToPart(const glm::vec2& low, const glm::vec2& high);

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

// Everything drawn with the room's shadow map: its walls and its targets' models
// where they are now, with a margin for wall thickness.
void RoomDrawBounds(const Level::SceneRoom& room, glm::vec3& low, glm::vec3& high);

// Widens [low, high] to take in the model's vertices placed by matrix.
void GrowByModelBounds(const glm::mat4& matrix, const Resources::Model& model, glm::vec3& low, glm::vec3& high);

// True when matrix mirrors what it places (a negative determinant): the faces
// wound to face outwards then face inwards, and culling must keep the others.
bool Mirrors(const glm::mat4& matrix);

} // namespace oru::quor::Renderer::OpenGL
