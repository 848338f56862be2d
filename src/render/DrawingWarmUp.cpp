#include "render/SceneDrawing.h"

#include "level/Scene.h"
#include "render/RoomBounds.h"
#include "render/ScreenTarget.h"
#include "resources/ModelRegistry.h"

#include <GL/glew.h>

#include <cstdint>
#include <set>
#include <utility>

// The software rasterizer turns a program into machine code the first time it
// draws with it under a new combination of state (the program, the textures'
// formats and samplers, depth, culling, the target's formats). Without Mesa's
// shader cache on disk (a first run, new programs) that took 175 to 240 ms per
// lighting program on a busy machine: paid in the frame a room or a kind of
// target first comes into view, a hitch. From the cache it takes a few
// milliseconds.

namespace oru::quor::Renderer::OpenGL {

void SceneDrawing::WarmUp(const FrameState& frame, const ScreenTarget& scenePass, std::uint32_t depthMap)
{
    scenePass.Resume();
    // One pixel: the machine code is made as the draw is set up, whatever it covers.
    glViewport(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    depthCompare.Bind(depthMap);
    const glm::mat4 identity(1.0f);
    // Programs with the room meshes they drew, programs with the target models.
    std::set<std::uint32_t> roomPrograms;
    std::set<std::pair<std::uint32_t, std::int32_t>> targetPrograms;
    for (const Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        const auto& basic = LightingProgram(ShaderProgram::Basic, frame, room.lights.size(), false);
        if (roomPrograms.insert(basic.Id()).second) {
            basic.Use();
            basic.SetMat4("view", frame.view);
            basic.SetMat4("projection", frame.projection);
            basic.SetMat4("model", identity);
            for (const Resources::Mesh& mesh : room.meshes) {
                basic.SetInt("useDrawColor", mesh.useColor ? 1 : 0);
                mesh.Draw(basic.Id(), depthMap, false);
            }
        }
        const auto& targets = LightingProgram(ShaderProgram::MaterialMaps, frame, room.lights.size(), false);
        for (const Collision::SceneTarget& target : room.sceneTargets) {
            if (!targetPrograms.insert({targets.Id(), target.modelHandle}).second) {
                continue;
            }
            const Resources::Model& model =
                Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(target.modelHandle));
            const glm::mat4 modelMatrix = Level::TargetModelMatrix(target, model.scale);
            targets.Use();
            targets.SetMat4("view", frame.view);
            targets.SetMat4("projection", frame.projection);
            targets.SetMat4("model", modelMatrix);
            targets.SetInt("useMaterialMaps", model.hasMaterialMaps ? 1 : 0);
            // Culled as the scene pass culls it.
            if (model.closedSurface) {
                glEnable(GL_CULL_FACE);
                glCullFace(Mirrors(modelMatrix) ? GL_FRONT : GL_BACK);
            }
            for (const Resources::Mesh& mesh : model.meshes) {
                targets.SetInt("useDrawColor", mesh.useColor ? 1 : 0);
                mesh.Draw(targets.Id(), depthMap, model.hasMaterialMaps);
            }
            glDisable(GL_CULL_FACE);
        }
    }
    scenePass.Resume();
}

} // namespace oru::quor::Renderer::OpenGL
