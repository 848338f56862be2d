/*
 * Ties a target's model, box and swing together. The constructor picks the model and its draw
 * position, AddCollisionBox then assigns the final id and creates the box, and Update moves the
 * boxes by the stored offset before it returns the next one.
 */
#include "collision/SceneTarget.h"

#include <cmath>

namespace oru::quor::Collision {

glm::vec3 SwingOffset(const oru::pcg::TargetMovement& movement, float t)
{
    // The speed sets how far the target swings, not how fast: a cycle takes pi seconds whatever
    // its value. At t = 0 the x and y offsets are 0 while z is at its full reach.
    const float a = 2.0f * t;
    const float v = movement.speed;
    const auto& d = movement.direction;
    return {d[0] * std::sin(a) * v, d[1] * std::sin(a) * v, d[2] * std::cos(a) * v};
}

SceneTarget::SceneTarget(std::uint32_t index, const oru::pcg::Target& levelTarget)
    : target(levelTarget),
      id(index), modelChoices{{"models/container/container.obj", 1.0f, glm::vec3(0.0f)},
                              {"models/nanosuit/nanosuit.obj", 0.25f, glm::vec3(0.0f, 2.49f, 0.0f)}},
      modelChoice(index % 2)
{
    const glm::vec3 position(target.position[0], target.position[1], target.position[2]);
    // With the second model a target at height 0 is drawn from -2.49, and a heightOffset of 2.49
    // in AddCollisionBox brings the box centre back to 0.
    drawPosition = position - GetModelChoice().offset;
}

void SceneTarget::AddCollisionBox(btCollisionWorld& world, std::int32_t levelId, const glm::vec3& boundsSize,
                                  float modelScale, float heightOffset)
{
    // Replaces the per-room index; modelChoice was already fixed from that index and does not
    // change.
    id = static_cast<std::uint32_t>(levelId);
    const glm::vec3 centre = drawPosition + glm::vec3(0.0f, heightOffset, 0.0f);
    AddTargetBox(world, centre, boundsSize * modelScale, levelId, collisionBoxes);
}

glm::vec3 SceneTarget::Update(float t)
{
    for (const auto& box : collisionBoxes) {
        box->SetPosition(box->position + motionOffset);
    }
    return hit ? motionOffset : SwingOffset(target.movement, t);
}

void AddTargetCollision(btCollisionWorld& world, std::vector<SceneTarget>& targets, std::int32_t& nextTargetId,
                        const TargetBoxShapeSource& shapeOf)
{
    for (SceneTarget& target : targets) {
        const TargetBoxShape shape = shapeOf(target);
        target.AddCollisionBox(world, nextTargetId, shape.boundsSize, shape.scale, shape.heightOffset);
        ++nextTargetId;
    }
}

} // namespace oru::quor::Collision
