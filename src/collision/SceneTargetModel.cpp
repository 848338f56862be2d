#include "collision/SceneTarget.h"

#include "resources/AssetPath.h"
#include "resources/ModelRegistry.h"

namespace oru::quor::Collision {

namespace {

// Targets are drawn with the lit model program.
constexpr int targetProgramKey = 0;

} // namespace

void SceneTarget::LoadModel()
{
    const TargetModel& choice = GetModelChoice();
    // The model is lowered by its offset to stand on the target point, so its box is
    // raised by the same height to sit around the point again.
    modelHandle = static_cast<int>(Resources::ModelRegistry::Instance().LoadOrGet(
        glm::vec3(choice.scale), targetProgramKey, choice.offset.y, GetAssetPath(choice.path)));
}

TargetBoxShape RegisteredModelBoxShape(const SceneTarget& target)
{
    const Resources::Model& model =
        Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(target.modelHandle));
    return {model.bounds.size, model.scale.x, model.heightOffset};
}

} // namespace oru::quor::Collision
