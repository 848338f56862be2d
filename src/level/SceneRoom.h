#pragma once

#include "collision/CollisionBox.h"
#include "collision/SceneTarget.h"
#include "render/PointLight.h"
#include "render/ShadowMap.h"
#include "resources/Material.h"
#include "resources/Mesh.h"

#include "oru/pcg/Room.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace oru::quor::Level {

// One room of the current level with everything drawn and tested in it. Built
// once, then moved into the scene, which owns it (and its GL objects) from then on.
// Move-only: meshes, shadow map, collision boxes and targets each own what they hold.
class SceneRoom {
  public:
    // Builds the render data: one mesh per face in face order, the room's
    // material, its shadow map. Lights, collision boxes and targets start empty.
    // Needs a current GL context.
    explicit SceneRoom(oru::pcg::Room levelRoom);

    SceneRoom(const SceneRoom&) = delete;
    SceneRoom& operator=(const SceneRoom&) = delete;
    SceneRoom(SceneRoom&&) noexcept = default;
    SceneRoom& operator=(SceneRoom&&) noexcept = default;
    ~SceneRoom() = default;

    // Renders the room's meshes and its targets' models into the part of its
    // depth cube map that update names (all of it by default), seen from its
    // first light displaced by offset; a room without a light has no shadow
    // origin and keeps its map as it is. program is the (six-face) depth
    // program, faceProgram the one-face program for regions of single faces
    // (0: program draws those too). Leaves a framebuffer of the map bound.
    void ShadowPass(std::uint32_t program, const glm::vec3& offset,
                    const Renderer::OpenGL::ShadowMapUpdate& update = Renderer::OpenGL::ShadowMapUpdate::Everything(),
                    std::uint32_t faceProgram = 0);

    oru::pcg::Room room;
    std::vector<Renderer::OpenGL::PointLight> lights;
    Renderer::OpenGL::ShadowMap shadowMap; // shadowMap.shadowFramebuffer, shadowMap.shadowDepthMap
    std::vector<Resources::Mesh> meshes;
    Resources::MaterialParameters material;
    std::vector<std::unique_ptr<Collision::CollisionBox>> collisionBoxes;
    std::vector<Collision::SceneTarget> sceneTargets;

  private:
    void DrawIntoShadowPass(std::uint32_t program, const Renderer::OpenGL::ShadowPassArea& area) const;
};

// The material of a room's meshes. Colour-coded rooms take the first face's
// colour (ambient a fifth of it); otherwise, and for a room without faces,
// white. Never a specular highlight, shininess 16.
Resources::MaterialParameters RoomMaterial(std::optional<glm::vec3> firstFaceColour, bool colourCoded);

// The light every room gets at its centre when the level is built.
Renderer::OpenGL::PointLight RoomLight(const oru::pcg::Room& room);

// Where a target's model is drawn: translated to its drawn position plus its
// swing, then scaled by the model's scale.
glm::mat4 TargetModelMatrix(const Collision::SceneTarget& target, const glm::vec3& modelScale);

} // namespace oru::quor::Level
