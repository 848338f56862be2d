#include "render/SceneDrawing.h"

#include "level/Scene.h"
#include "render/DebugDrawing.h"
#include "render/HitMarkerSpots.h"
#include "render/RoomLighting.h"
#include "render/RoomBounds.h"
#include "render/ShadowMaps.h"
#include "render/ViewFrustum.h"
#include "tools/AssetPath.h"
#include "resources/BasicGeometry.h"
#include "resources/ModelRegistry.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace oru::quor::Renderer::OpenGL {

namespace {

const glm::vec3 hitTargetColour(0.0f, 1.0f, 0.0f);
constexpr float targetShininess = 256.0f;
// Light the targets' hi-vis paint gives off by itself, as a share of its colour.
constexpr float targetPaintGlow = 0.6f;
const glm::vec3 modelBoundsColour(0.0f, 0.0f, 1.0f);

constexpr std::array<const char*, 6> skyboxFaces{
    "textures/skybox/right.jpg",  "textures/skybox/left.jpg",  "textures/skybox/top.jpg",
    "textures/skybox/bottom.jpg", "textures/skybox/front.jpg", "textures/skybox/back.jpg",
};

} // namespace

void SceneDrawing::FindRoomsInView(const FrameState& frame, bool everyRoom)
{
    const auto& rooms = Level::Scene::Instance().rooms;
    roomsInView.resize(rooms.size());
    roomDrawOrder.resize(rooms.size());
    std::iota(roomDrawOrder.begin(), roomDrawOrder.end(), std::size_t{0});
    if (everyRoom) {
        std::fill(roomsInView.begin(), roomsInView.end(), 1);
        return;
    }
    const glm::mat4 viewProjection = frame.projection * frame.view;
    const ViewFrustum frustum(viewProjection);
    portals.FindRoomsInView(frame.eye, viewProjection, roomsInView);
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        glm::vec3 low;
        glm::vec3 high;
        RoomDrawBounds(rooms[i], low, high);
        roomsInView[i] = roomsInView[i] != 0 && frustum.Intersects(low, high) ? 1 : 0;
    }
    // Nearest first: the room around the eye fills most of the picture, and
    // drawn first its depths spare the shading of everything behind its walls.
    portals.SortNearestFirst(frame.eye, roomDrawOrder);
}

const Resources::Shader& SceneDrawing::LightingProgram(ShaderProgram key, const FrameState& frame,
                                                       std::size_t lightCount, bool literal)
{
    if (literal) {
        return programs.at(key);
    }
    return lighting.Get(programs, key, frame.shadowMode, frame.normalMapping, lightCount);
}

void SceneDrawing::PrepareLighting(const FrameState& frame, bool literal)
{
    for (const Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        LightingProgram(ShaderProgram::Basic, frame, room.lights.size(), literal);
        if (!room.sceneTargets.empty()) {
            LightingProgram(ShaderProgram::MaterialMaps, frame, room.lights.size(), literal);
        }
    }
}

void SceneDrawing::SetFrameUniforms(const FrameState& frame) const
{
    const auto& basic = programs.at(ShaderProgram::Basic);
    basic.Use();
    basic.SetMat4("view", frame.view);
    basic.SetMat4("projection", frame.projection);
}

void SceneDrawing::DrawRooms(const FrameState& frame, ShadowMaps& shadowMaps, const ScreenTarget& scenePass,
                             DebugDrawing& debug, bool literal)
{
    const glm::mat4 identity(1.0f);
    const int normalMapping = frame.normalMapping ? 1 : 0;
    const auto shadows = static_cast<int>(frame.shadowMode);
    const auto& simple = programs.at(ShaderProgram::Simple);

    const auto& rooms = Level::Scene::Instance().rooms;
    for (const std::size_t i : roomDrawOrder) {
        const Level::SceneRoom& room = rooms[i];
        // Out of view nothing of the room reaches the picture: spare its uniforms
        // and the clipping of its triangles.
        if (roomsInView[i] != 0) {
            const std::uint32_t depthMap = shadowMaps.DepthMapFor(i, frame, portals, literal, scenePass);
            depthCompare.Bind(depthMap);
            const auto& basic = LightingProgram(ShaderProgram::Basic, frame, room.lights.size(), literal);
            basic.Use();
            basic.SetMat4("view", frame.view);
            basic.SetMat4("projection", frame.projection);
            basic.SetMat4("model", identity);
            basic.SetVec3("viewPos", frame.eye);
            basic.SetInt("useTexture", 1);
            // The room's colour when rooms are colour-coded, white otherwise.
            basic.SetVec3("addedColor", room.material.diffuse);
            basic.SetInt("useNormalMapping", normalMapping);
            room.material.Apply(basic.Id());
            const std::vector<glm::vec3> lightPositions = DisplacedLightPositions(room.lights, frame.lightOffset);
            SetRoomLightUniforms(basic, room.lights, lightPositions, room.room);
            basic.SetFloat("exposure", frame.exposure);
            basic.SetFloat("far_plane", frame.farPlane);
            basic.SetInt("shadows", shadows);
            for (const Resources::Mesh& mesh : room.meshes) {
                basic.SetInt("useDrawColor", mesh.useColor ? 1 : 0);
                mesh.Draw(basic.Id(), depthMap, false);
            }
            // Through a door far off, only what the door shows of the room.
            const ViewFrustum seen(portals.NarrowedViewProjection(i, frame.projection * frame.view));
            DrawRoomTargets(room, depthMap, frame, seen, lightPositions, debug, literal);
        }
        if (frame.debugDraw) {
            debug.DrawCollisionBoxes(simple, room, frame.view, frame.projection);
        }
    }
}

void SceneDrawing::DrawRoomTargets(const Level::SceneRoom& room, std::uint32_t depthMap, const FrameState& frame,
                                   const ViewFrustum& view, const std::vector<glm::vec3>& lightPositions,
                                   DebugDrawing& debug, bool literal)
{
    const auto& program = LightingProgram(ShaderProgram::MaterialMaps, frame, room.lights.size(), literal);
    // A target is tens of thousands of triangles, each costing the software
    // rasterizer's one vertex thread work whether it lands on the screen or not:
    // one wholly outside the view of its room is left out, as is one hidden
    // behind the walls beside the door it would be seen through. The literal
    // way draws them all.
    for (const Collision::SceneTarget& target : room.sceneTargets) {
        Resources::Model& model =
            Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(target.modelHandle));
        const glm::mat4 modelMatrix = Level::TargetModelMatrix(target, model.scale);
        glm::vec3 low(std::numeric_limits<float>::infinity());
        glm::vec3 high(-std::numeric_limits<float>::infinity());
        GrowByModelBounds(modelMatrix, model, low, high);
        if (!literal && !view.Intersects(low, high)) {
            continue;
        }
        program.Use();
        program.SetMat4("view", frame.view);
        program.SetMat4("projection", frame.projection);
        program.SetMat4("model", modelMatrix);
        program.SetVec3("addedColor", target.hit ? hitTargetColour : glm::vec3(1.0f));
        program.SetFloat("material.shininess", targetShininess);
        program.SetInt("useNormalMapping", frame.normalMapping ? 1 : 0);
        program.SetVec3("viewPos", frame.eye);
        SetRoomLightUniforms(program, room.lights, lightPositions, room.room);
        program.SetFloat("exposure", frame.exposure);
        program.SetFloat("hiVisGlow", targetPaintGlow);
        program.SetFloat("far_plane", frame.farPlane);
        program.SetInt("shadows", static_cast<int>(frame.shadowMode));
        // Models with specular or normal maps bind their samplers under "material.".
        program.SetInt("useMaterialMaps", model.hasMaterialMaps ? 1 : 0);
        // The back of a closed model always lies behind its front: left out,
        // its triangles cost the rasterizer nothing past their set-up, and
        // none can win the depth test against the front by rounding where the
        // two meet along the outline.
        const bool backFacesHidden = model.closedSurface;
        if (backFacesHidden) {
            glEnable(GL_CULL_FACE);
            glCullFace(Mirrors(modelMatrix) ? GL_FRONT : GL_BACK);
        }
        for (const Resources::Mesh& mesh : model.meshes) {
            program.SetInt("useDrawColor", mesh.useColor ? 1 : 0);
            mesh.Draw(program.Id(), depthMap, model.hasMaterialMaps);
        }
        if (backFacesHidden) {
            glDisable(GL_CULL_FACE);
        }
        if (frame.debugDraw) {
            debug.DrawBox(programs.at(ShaderProgram::Simple), frame.view, frame.projection, modelMatrix,
                          model.bounds.position, model.bounds.size, modelBoundsColour);
        }
    }
}

void SceneDrawing::DrawHitMarkers(const FrameState& frame, const std::vector<glm::vec3>& markers,
                                  std::uint32_t markerModel) const
{
    if (markers.empty()) {
        return;
    }
    const Resources::Model& marker = Resources::ModelRegistry::Instance().Get(markerModel);
    // Plain colour, unlit: the uniforms and the draw go to the same program.
    const auto& simple = programs.at(ShaderProgram::Simple);
    simple.Use();
    simple.SetMat4("view", frame.view);
    simple.SetMat4("projection", frame.projection);
    // The marker model is a unit sphere about its origin.
    const float radius = std::max({marker.scale.x, marker.scale.y, marker.scale.z});
    for (const glm::vec3& point : MarkerSpotsToDraw(markers, frame.projection * frame.view, radius)) {
        simple.SetMat4("model", glm::scale(glm::translate(glm::mat4(1.0f), point), marker.scale));
        for (const Resources::Mesh& mesh : marker.meshes) {
            mesh.Draw(simple.Id(), 0, marker.hasMaterialMaps);
        }
    }
}

void SceneDrawing::DrawLightMarkers(const FrameState& frame, std::int32_t markerModel) const
{
    if (!frame.showLights) {
        return;
    }
    const Resources::Model& marker = Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(markerModel));
    const auto& program = programs.at(ShaderProgram::DebugLight);
    // A light borrowed by several rooms gets a marker for each.
    for (const Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        const std::vector<glm::vec3> positions = DisplacedLightPositions(room.lights, frame.lightOffset);
        for (std::size_t i = 0; i < room.lights.size(); ++i) {
            const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), positions[i]), marker.scale);
            program.Use();
            program.SetMat4("model", model);
            program.SetMat4("view", frame.view);
            program.SetMat4("projection", frame.projection);
            program.SetVec3("lightColor", room.lights[i].diffuse);
            marker.Draw(program.Id(), 0);
        }
    }
}

bool SceneDrawing::CreateSkybox()
{
    skyboxCube = Resources::VertexBuffer::Positions(oru::tools::BasicGeometry::skyboxVertices);
    Cubemap cubemap;
    for (const char* face : skyboxFaces) {
        cubemap.faces.push_back(GetAssetPath(face));
    }
    if (!cubemap.LoadFaces()) {
        return false;
    }
    skybox = std::move(cubemap);
    return true;
}

void SceneDrawing::DrawSkybox(const FrameState& frame) const
{
    // Drawn last with LEQUAL at depth 1, so it fills only what nothing else covered;
    // without the view's translation the sky never moves with the player.
    glDepthFunc(GL_LEQUAL);
    const glm::mat4 rotationOnly(glm::mat3(frame.view));
    const auto& program = programs.at(ShaderProgram::Skybox);
    program.Use();
    program.SetMat4("view", rotationOnly);
    program.SetMat4("projection", frame.projection);
    skyboxCube.Bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, skybox.Id());
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
}

} // namespace oru::quor::Renderer::OpenGL
