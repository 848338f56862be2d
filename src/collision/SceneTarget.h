#pragma once

#include "collision/RoomBoxes.h"

#include "oru/pcg/Target.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class btCollisionWorld;

namespace oru::quor::Collision {

struct TargetModel {
    std::string path;
    float scale = 1.0f;
    glm::vec3 offset{0.0f}; // from the model's origin to the point placed at the target
};

// Swing of a target at time t in seconds: x and y follow sin 2t, z follows cos 2t,
// each times the movement's direction and speed.
glm::vec3 SwingOffset(const oru::pcg::TargetMovement& movement, float t);

// A target of the level: a model swinging along its movement axis with a box that
// follows it. Move-only, as it owns its box. The model itself is loaded by the scene
// (it needs the model registry), which stores the handle in modelHandle.
class SceneTarget {
  public:
    // index is the target's place in its room's list; it chooses the model.
    SceneTarget(std::uint32_t index, const oru::pcg::Target& levelTarget);

    const TargetModel& GetModelChoice() const { return modelChoices[modelChoice]; }

    // Takes the level-wide id and creates the box around the model: boundsSize is the
    // model's unscaled bounding-box size, heightOffset how far the model was lowered.
    void AddCollisionBox(btCollisionWorld& world, std::int32_t levelId, const glm::vec3& boundsSize, float modelScale,
                         float heightOffset);

    // The offset for time t; the caller stores it in motionOffset. Hit targets keep
    // theirs. The boxes move to the stored offset, so they trail a swinging model by a
    // frame and come to rest with a hit one.
    glm::vec3 Update(float t);

    oru::pcg::Target target;
    std::uint32_t id = 0;
    glm::vec3 drawPosition{0.0f};
    bool hit = false;
    glm::vec3 motionOffset{0.0f};
    int modelHandle = -1;
    CollisionBoxList collisionBoxes;
    std::vector<TargetModel> modelChoices;
    std::size_t modelChoice = 0;
};

} // namespace oru::quor::Collision
