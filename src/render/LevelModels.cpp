#include "render/LevelModels.h"

#include "render/Programs.h"
#include "tools/AssetPath.h"
#include "resources/ModelRegistry.h"

namespace oru::quor::Renderer::OpenGL {

namespace {

const char* const hitMarkerPath = "models/rp3d/sphere.obj";
constexpr float hitMarkerScale = 0.05f;
const glm::vec3 hitMarkerColour(1.0f, 0.0f, 0.0f);

int ProgramKey(ShaderProgram program)
{
    return static_cast<int>(program);
}

} // namespace

void LoadTargetModel(Collision::SceneTarget& target)
{
    const Collision::TargetModel& choice = target.GetModelChoice();
    // The model is lowered by its offset to stand on the target point, so its box is
    // raised by the same height to sit around the point again. Targets are lit.
    target.modelHandle = static_cast<int>(Resources::ModelRegistry::Instance().LoadOrGet(
        glm::vec3(choice.scale), ProgramKey(ShaderProgram::Basic), choice.offset.y, GetAssetPath(choice.path)));
}

Collision::TargetBoxShape RegisteredModelBoxShape(const Collision::SceneTarget& target)
{
    const Resources::Model& model =
        Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(target.modelHandle));
    return {model.bounds.size, model.scale.x, model.heightOffset};
}

std::uint32_t LoadHitMarkerModel()
{
    auto& registry = Resources::ModelRegistry::Instance();
    const std::string path = GetAssetPath(hitMarkerPath);
    // Each new level builds the world again, but the sphere is loaded only once.
    if (const auto known = registry.FindByPath(path)) {
        return *known;
    }
    Resources::Model sphere(path, glm::vec3(hitMarkerScale), ProgramKey(ShaderProgram::Simple), 0.0f);
    for (Resources::Mesh& mesh : sphere.meshes) {
        mesh.color = hitMarkerColour;
        mesh.useColor = true;
    }
    return registry.Add(std::move(sphere));
}

} // namespace oru::quor::Renderer::OpenGL
