#include "collision/CollisionManager.h"

#include "resources/AssetPath.h"
#include "resources/ModelRegistry.h"

namespace oru::quor::Collision {

namespace {

const char* const hitMarkerPath = "models/rp3d/sphere.obj";
constexpr float hitMarkerScale = 0.05f;
// The flat colour program of the renderer's table: markers are plain red, unlit.
constexpr int simpleProgramKey = 4;
const glm::vec3 hitMarkerColour(1.0f, 0.0f, 0.0f);

} // namespace

void CollisionManager::LoadHitMarkerModel()
{
    auto& registry = Resources::ModelRegistry::Instance();
    const std::string path = GetAssetPath(hitMarkerPath);
    // Each new level builds the world again, but the sphere is loaded only once.
    if (const auto known = registry.FindByPath(path)) {
        hitMarkerModel = static_cast<int>(*known);
        return;
    }
    Resources::Model sphere(path, glm::vec3(hitMarkerScale), simpleProgramKey, 0.0f);
    for (Resources::Mesh& mesh : sphere.meshes) {
        mesh.color = hitMarkerColour;
        mesh.useColor = true;
    }
    hitMarkerModel = static_cast<int>(registry.Add(std::move(sphere)));
}

} // namespace oru::quor::Collision
