#pragma once

#include "render/ShadowFaceRegions.h"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Renderer::OpenGL {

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
    // walls: whether the room's walls cast shadows into the map now
    // (WallsCastShadows); a face rendered the other way is rendered whole.
    ShadowMapUpdate Changes(const Level::SceneRoom& room, const glm::vec3& lightPos, float nearPlane, float farPlane,
                            bool walls) const;
    // Remembers the state the faces (bit i: face i) have just been rendered
    // from. Reuses its storage, so a steady level records without allocating.
    void Record(const Level::SceneRoom& room, const glm::vec3& lightPos, float nearPlane, float farPlane, bool walls,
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
        bool walls = true;
        std::size_t meshCount = 0;
        std::vector<TargetPose> targets;
    };

    std::array<FaceRecord, 6> faces;
};

} // namespace oru::quor::Renderer::OpenGL
