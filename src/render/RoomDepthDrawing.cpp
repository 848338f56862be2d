#include "render/RoomDepthDrawing.h"

#include "level/SceneRoom.h"
#include "render/RoomBounds.h"
#include "render/ShadowMap.h"
#include "resources/ModelRegistry.h"

#include <limits>

namespace oru::quor::Renderer::OpenGL {

namespace {

// How far inside its walls the light must stand for them to cast nothing: well
// above rounding, well below any room's size.
constexpr float insideMargin = 0.01f;

} // namespace

bool WallsCastShadows(const oru::pcg::Room& box, const glm::vec3& lightPos, bool depthView)
{
    if (depthView) {
        return true;
    }
    const glm::vec3 centre(box.centre[0], box.centre[1], box.centre[2]);
    const glm::vec3 half = 0.5f * glm::vec3(box.width, box.height, box.depth) - glm::vec3(insideMargin);
    const glm::vec3 offset = glm::abs(lightPos - centre);
    return !(offset.x < half.x && offset.y < half.y && offset.z < half.z);
}

void DrawRoomDepth(const Level::SceneRoom& room, std::uint32_t program, const ShadowPassArea& area, bool walls)
{
    // The walls are a handful of triangles: clipping them costs less than
    // testing them.
    if (walls) {
        for (const Resources::Mesh& mesh : room.meshes) {
            mesh.DrawGeometry();
        }
    }
    // Targets join the map once their models are loaded (a valid handle), as
    // their simplified stand-ins: a model is thousands of triangles, and the
    // software rasterizer's vertex stage runs them all on one thread (README).
    // Left out where it cannot reach the area.
    auto& registry = Resources::ModelRegistry::Instance();
    for (const Collision::SceneTarget& target : room.sceneTargets) {
        if (target.modelHandle < 0) {
            continue;
        }
        const Resources::Model& model = registry.Get(static_cast<std::uint32_t>(target.modelHandle));
        const glm::mat4 modelMatrix = Level::TargetModelMatrix(target, model.scale);
        glm::vec3 low(std::numeric_limits<float>::infinity());
        glm::vec3 high(-std::numeric_limits<float>::infinity());
        GrowByModelBounds(modelMatrix, model, low, high);
        if (!area.Reaches(low, high)) {
            continue;
        }
        SetShadowModelMatrix(program, modelMatrix);
        if (!model.shadowCaster.Empty()) {
            model.shadowCaster.Draw(Mirrors(modelMatrix));
            continue;
        }
        for (const Resources::Mesh& mesh : model.meshes) {
            mesh.DrawGeometry();
        }
    }
}

} // namespace oru::quor::Renderer::OpenGL
