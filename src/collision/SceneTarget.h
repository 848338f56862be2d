#pragma once

#include "collision/RoomBoxes.h"

#include "oru/pcg/Target.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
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
// follows it. Move-only, as it owns its box. Construction touches no GL; the
// renderer loads the chosen model and keeps its handle in modelHandle.
class SceneTarget {
  public:
    // index is the target's place in its room's list; it chooses the model.
    SceneTarget(std::uint32_t index, const oru::pcg::Target& levelTarget);

    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    SceneTarget(SceneTarget&&) noexcept = default;
    SceneTarget& operator=(SceneTarget&&) noexcept = default;
    ~SceneTarget() = default;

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

// What the box of a target's model needs from the model: its unscaled bounding-box
// size, its scale and how far it was lowered.
struct TargetBoxShape {
    glm::vec3 boundsSize{1.0f};
    float scale = 1.0f;
    float heightOffset = 0.0f;
};
using TargetBoxShapeSource = std::function<TargetBoxShape(const SceneTarget&)>;

// Gives each target of a room the next level-wide id, from nextTargetId on, and
// creates its box.
void AddTargetCollision(btCollisionWorld& world, std::vector<SceneTarget>& targets, std::int32_t& nextTargetId,
                        const TargetBoxShapeSource& shapeOf);

} // namespace oru::quor::Collision
