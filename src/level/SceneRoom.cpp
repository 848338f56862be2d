#include "level/SceneRoom.h"

#include "config/Settings.h"
#include "resources/ModelRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <limits>
#include <utility>

namespace oru::quor::Level {

using Renderer::OpenGL::DrawDepthOnly;
using Renderer::OpenGL::SetShadowModelMatrix;

SceneRoom::SceneRoom(oru::pcg::Room levelRoom) : room(std::move(levelRoom))
{
    std::vector<oru::pcg::Face> faces = room.GenerateGeometry3D();
    meshes.reserve(faces.size());
    for (oru::pcg::Face& face : faces) {
        meshes.emplace_back(std::move(face));
    }

    std::optional<glm::vec3> firstColour;
    if (!meshes.empty()) {
        firstColour = meshes.front().color;
    }
    material = RoomMaterial(firstColour, Settings::Instance().boolSettings.at(BoolSetting::ColorCodeRooms));
    shadowMap = Renderer::OpenGL::ShadowMap::CreateShadowMap();
}

void SceneRoom::ShadowPass(std::uint32_t program, const glm::vec3& offset,
                           const Renderer::OpenGL::ShadowMapUpdate& update, std::uint32_t faceProgram)
{
    if (lights.empty() || update.Nothing()) {
        return;
    }
    const Settings& settings = Settings::Instance();
    shadowMap.Render(program, lights.front().position + offset, settings.floatSettings.at(FloatSetting::NearPlane),
                     settings.floatSettings.at(FloatSetting::FarPlane), update, faceProgram,
                     [this](std::uint32_t current, const Renderer::OpenGL::ShadowPassArea& area) {
                         DrawIntoShadowPass(current, area);
                     });
}

void SceneRoom::DrawIntoShadowPass(std::uint32_t program, const Renderer::OpenGL::ShadowPassArea& area) const
{
    // The walls are a handful of triangles: clipping them costs less than
    // testing them.
    for (const Resources::Mesh& mesh : meshes) {
        DrawDepthOnly(mesh);
    }
    // Targets join the map once their models are loaded (a valid handle). A
    // model is thousands of triangles, left out where it cannot reach the area.
    auto& registry = Resources::ModelRegistry::Instance();
    for (const Collision::SceneTarget& target : sceneTargets) {
        if (target.modelHandle < 0) {
            continue;
        }
        const Resources::Model& model = registry.Get(static_cast<std::uint32_t>(target.modelHandle));
        const glm::mat4 modelMatrix = TargetModelMatrix(target, model.scale);
        glm::vec3 low(std::numeric_limits<float>::infinity());
        glm::vec3 high(-std::numeric_limits<float>::infinity());
        Renderer::OpenGL::GrowByModelBounds(modelMatrix, model, low, high);
        if (!area.Reaches(low, high)) {
            continue;
        }
        SetShadowModelMatrix(program, modelMatrix);
        for (const Resources::Mesh& mesh : model.meshes) {
            DrawDepthOnly(mesh);
        }
    }
}

Resources::MaterialParameters RoomMaterial(std::optional<glm::vec3> firstFaceColour, bool colourCoded)
{
    Resources::MaterialParameters material;
    if (colourCoded && firstFaceColour) {
        material.ambient = 0.2f * *firstFaceColour;
        material.diffuse = *firstFaceColour;
    } else {
        material.ambient = glm::vec3(1.0f);
        material.diffuse = glm::vec3(1.0f);
    }
    material.specular = glm::vec3(0.0f);
    material.shininess = 16.0f;
    return material;
}

Renderer::OpenGL::PointLight RoomLight(const oru::pcg::Room& room)
{
    Renderer::OpenGL::PointLight light;
    light.position = glm::vec3(room.centre[0], room.centre[1], room.centre[2]);
    return light;
}

glm::mat4 TargetModelMatrix(const Collision::SceneTarget& target, const glm::vec3& modelScale)
{
    const glm::mat4 translated = glm::translate(glm::mat4(1.0f), target.drawPosition + target.motionOffset);
    return glm::scale(translated, modelScale);
}

} // namespace oru::quor::Level
