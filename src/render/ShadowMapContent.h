#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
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

// What a room's depth cube map was last rendered from: the light position, the
// depth range, the room's meshes and where each target's model stood. A face
// whose part of the record still matches the room would be rendered into exactly
// the same depths, so the pass can leave it out. A fresh record matches nothing.
class ShadowMapContent {
  public:
    // The faces to render again: none while everything matches; all when the
    // light, the depth range, the meshes or the targets' models changed; else
    // the faces that see a moved target where it stood or where it stands now.
    std::uint32_t ChangedFaces(const Level::SceneRoom& room, const glm::vec3& lightPos, float nearPlane,
                               float farPlane) const;
    // Remembers the state a pass has just rendered. Reuses its storage, so a
    // steady level records without allocating.
    void Record(const Level::SceneRoom& room, const glm::vec3& lightPos, float nearPlane, float farPlane);
    void Forget() { valid = false; }

  private:
    struct TargetPose {
        std::int32_t modelHandle = -1;
        glm::mat4 model{1.0f};
    };

    bool valid = false;
    glm::vec3 lightPos{0.0f};
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    std::size_t meshCount = 0;
    std::vector<TargetPose> targets;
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

// Everything drawn with the room's shadow map: its walls and its targets' models
// where they are now, with a margin for wall thickness.
void RoomDrawBounds(const Level::SceneRoom& room, glm::vec3& low, glm::vec3& high);

// Widens [low, high] to take in the model's vertices placed by matrix.
void GrowByModelBounds(const glm::mat4& matrix, const Resources::Model& model, glm::vec3& low, glm::vec3& high);

} // namespace oru::quor::Renderer::OpenGL
