#include "render/ShadowMaps.h"

#include "level/Scene.h"
#include "render/RoomPortals.h"
#include "resources/ModelRegistry.h"

#include <GL/glew.h>

#include <bit>
#include <limits>

namespace oru::quor::Renderer::OpenGL {

void ShadowMaps::Reset(std::size_t roomCount)
{
    // The old maps go first, so the new ones can take their names and memory.
    maps.clear();
    maps.reserve(roomCount);
    for (std::size_t i = 0; i < roomCount; ++i) {
        maps.push_back(ShadowMap::CreateShadowMap());
    }
}

ShadowMap& ShadowMaps::At(std::size_t room)
{
    while (maps.size() <= room) {
        maps.push_back(ShadowMap::CreateShadowMap());
    }
    return maps[room];
}

void ShadowMaps::ForgetContents()
{
    for (ShadowMap& map : maps) {
        map.content.Forget();
    }
}

void ShadowMaps::RenderRoom(std::size_t room, std::uint32_t program, const glm::vec3& offset,
                            const ShadowMapUpdate& update, std::uint32_t faceProgram)
{
    const Settings& settings = Settings::Instance();
    RenderRoom(room, program, offset, settings.floatSettings.at(FloatSetting::NearPlane),
               settings.floatSettings.at(FloatSetting::FarPlane), update, faceProgram);
}

void ShadowMaps::RenderRoom(std::size_t index, std::uint32_t program, const glm::vec3& offset, float nearPlane,
                            float farPlane, const ShadowMapUpdate& update, std::uint32_t faceProgram)
{
    const Level::SceneRoom& room = Level::Scene::Instance().rooms.at(index);
    if (room.lights.empty() || update.Nothing()) {
        return;
    }
    At(index).Render(
        program, room.lights.front().position + offset, nearPlane, farPlane, update, faceProgram,
        [&room](std::uint32_t current, const ShadowPassArea& area) { DrawRoomDepth(room, current, area); });
}

ShadowMaps::PassCounts ShadowMaps::RenderFrame(const FrameState& frame, std::uint32_t program,
                                               std::uint32_t faceProgram, const std::vector<std::uint8_t>& roomsInView,
                                               const RoomPortals& portals, bool everyMap)
{
    PassCounts counts;
    if (frame.shadowMode == 0) {
        return counts;
    }
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    const glm::vec3 offset(frame.lightOffset.x, 0.0f, frame.lightOffset.z);
    const glm::mat4 viewProjection = frame.projection * frame.view;
    const auto& rooms = Level::Scene::Instance().rooms;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const Level::SceneRoom& room = rooms[i];
        if (room.lights.empty()) {
            continue;
        }
        // A room's map is only read while drawing that room: an unseen room's map
        // can wait until the room comes into view.
        // Of a seen map only the regions of the faces that show a change are
        // rendered again, and of those only the ones whose shadow the view takes in.
        const glm::vec3 lightPos = room.lights.front().position + offset;
        ShadowMap& map = At(i);
        ShadowMapUpdate update = ShadowMapUpdate::Everything();
        if (!everyMap) {
            if (roomsInView[i] == 0) {
                continue;
            }
            update = map.content.Changes(room, lightPos, frame.nearPlane, frame.farPlane);
            glm::vec3 low;
            glm::vec3 high;
            RoomDrawBounds(room, low, high);
            // Through a door far off, only the part of the room the door shows.
            const ViewFrustum view(portals.NarrowedViewProjection(i, viewProjection));
            update.faces &= FacesShadowingTheView(update, lightPos, frame.nearPlane, frame.farPlane, low, high, view);
        }
        if (update.Nothing()) {
            continue;
        }
        RenderRoom(i, program, offset, frame.nearPlane, frame.farPlane, update, faceProgram);
        map.content.Record(room, lightPos, frame.nearPlane, frame.farPlane, update.faces);
        ++counts.maps;
        counts.faces += static_cast<std::size_t>(std::popcount(update.faces));
    }
    return counts;
}

void DrawRoomDepth(const Level::SceneRoom& room, std::uint32_t program, const ShadowPassArea& area)
{
    // The walls are a handful of triangles: clipping them costs less than
    // testing them.
    for (const Resources::Mesh& mesh : room.meshes) {
        DrawDepthOnly(mesh);
    }
    // Targets join the map once their models are loaded (a valid handle). A
    // model is thousands of triangles, left out where it cannot reach the area.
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
        for (const Resources::Mesh& mesh : model.meshes) {
            DrawDepthOnly(mesh);
        }
    }
}

} // namespace oru::quor::Renderer::OpenGL
