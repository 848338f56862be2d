#pragma once

#include "collision/CollisionBox.h"
#include "collision/SceneTarget.h"
#include "level/PointLight.h"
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
// once, then moved into the scene, which owns it from then on. Move-only:
// meshes, collision boxes and targets each own what they hold. The world builds
// it without GL (no meshes); a renderer gives it its meshes and material. The
// room's shadow map belongs to the renderer, under the room's index in the scene.
class SceneRoom {
  public:
    // Lights, collision boxes, targets and meshes start empty. Touches no GL.
    explicit SceneRoom(oru::pcg::Room levelRoom);

    // The render data: one mesh per face in face order and the room's material.
    // Needs a current GL context.
    void BuildMeshes(bool colourCoded);

    SceneRoom(const SceneRoom&) = delete;
    SceneRoom& operator=(const SceneRoom&) = delete;
    SceneRoom(SceneRoom&&) noexcept = default;
    SceneRoom& operator=(SceneRoom&&) noexcept = default;
    ~SceneRoom() = default;

    oru::pcg::Room room;
    std::vector<PointLight> lights;
    std::vector<Resources::Mesh> meshes;
    Resources::MaterialParameters material;
    std::vector<std::unique_ptr<Collision::CollisionBox>> collisionBoxes;
    std::vector<Collision::SceneTarget> sceneTargets;
};

// The material of a room's meshes. Colour-coded rooms take the first face's
// colour (ambient a fifth of it); otherwise, and for a room without faces,
// white. Never a specular highlight, shininess 16.
Resources::MaterialParameters RoomMaterial(std::optional<glm::vec3> firstFaceColour, bool colourCoded);

// The light every room gets at its centre when the level is built.
PointLight RoomLight(const oru::pcg::Room& room);

// Where a target's model is drawn: translated to its drawn position plus its
// swing, then scaled by the model's scale.
glm::mat4 TargetModelMatrix(const Collision::SceneTarget& target, const glm::vec3& modelScale);

} // namespace oru::quor::Level
