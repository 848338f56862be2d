#include "render/OpenGLRenderer.h"

#include "audio/GameSounds.h"
#include "collision/CollisionCategory.h"
#include "collision/CollisionManager.h"
#include "collision/GameStats.h"
#include "config/Settings.h"
#include "level/Scene.h"
#include "render/Camera.h"
#include "render/RoomLighting.h"
#include "render/ShadowMapContent.h"
#include "render/ShadowTransforms.h"
#include "resources/ModelRegistry.h"
#include "tools/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <chrono>
#include <numeric>
#include <cmath>

namespace oru::quor::Renderer::OpenGL {

namespace {

bool Toggle(RenderToggle toggle)
{
    return Settings::Instance().renderToggles.at(toggle);
}

const glm::vec3 hitTargetColour(0.0f, 1.0f, 0.0f);
constexpr float targetShininess = 256.0f;
const glm::vec3 modelBoundsColour(0.0f, 0.0f, 1.0f);
const glm::vec3 startPlaneColour(0.0f, 1.0f, 0.0f);
const glm::vec3 roomBoxColour(1.0f, 0.0f, 0.0f);

// Wall-clock seconds since the last mark; with fencing on, after the GL work
// queued so far is done.
class PassClock {
  public:
    explicit PassClock(bool fenced) : fence(fenced) {}
    double Lap()
    {
        if (!fence) {
            return 0.0;
        }
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - mark).count();
        mark = now;
        return seconds;
    }

  private:
    bool fence;
    std::chrono::steady_clock::time_point mark = std::chrono::steady_clock::now();
};

} // namespace

void OpenGLRenderer::Render()
{
    LogEvent("OpenGL Renderer Render()");
    while (glfwWindowShouldClose(window) == 0) {
        RenderFrame();
    }
    LogEvent("Ending Rendering");
    CleanUpCollision();
}

void OpenGLRenderer::RenderFrame()
{
    Frame frame;
    UpdateTiming(frame);
    TestPlayerCollision();
    MovePlayer();
    UpdateSounds();
    ClearWindow();
    ComputeLightOffset(frame);
    MoveTargets(frame);
    // The shadow pass leaves out rooms the camera cannot see, so the camera's
    // matrices come first; nothing before the scene pass uses them otherwise.
    ComputeCameraMatrices(frame);
    FindRoomsInView(frame);
    PassClock clock(fencePasses);
    RenderShadowMaps(frame);
    const double shadowSeconds = clock.Lap();
    BeginScenePass();
    SetFrameUniforms(frame);
    DrawRooms(frame);
    DrawHitMarkers(frame);
    DrawLightMarkers(frame);
    DrawDebugOverlay(frame);
    const double sceneSeconds = clock.Lap();
    DrawSkybox(frame);
    const double skyboxSeconds = clock.Lap();
    PresentScreen();
    DrawHud(frame);
    EndFrame();
    const double presentSeconds = clock.Lap();
    if (fencePasses) {
        passTimes.shadow = shadowSeconds;
        passTimes.scene = sceneSeconds;
        passTimes.skybox = skyboxSeconds;
        passTimes.present = presentSeconds;
    }
}

void OpenGLRenderer::UpdateTiming(Frame& frame)
{
    frame.currentFrame = static_cast<float>(timeSource ? timeSource() : glfwGetTime());
    deltaTime = frame.currentFrame - lastFrame;
    lastFrame = frame.currentFrame;
}

void OpenGLRenderer::TestPlayerCollision()
{
    // In free flight nothing is tested and the last contacts stay in force.
    if (!Toggle(RenderToggle::FreeFly)) {
        collisionManager->TestContacts(camera->position);
    }
}

void OpenGLRenderer::MovePlayer()
{
    // A finished game keeps the player where the goal room stopped it; looking
    // around and shooting still work.
    if (Collision::GameStats::GetInstance().finished) {
        return;
    }
    if (!Toggle(RenderToggle::FreeFly)) {
        collisionManager->TestOverlap(camera->position);
    }
    ProcessInput();
}

void OpenGLRenderer::UpdateSounds()
{
    if (sounds == nullptr) {
        return;
    }
    // Only walking on the floor makes steps: not flying, not standing in the goal room.
    const bool walking = !Toggle(RenderToggle::FreeFly) && !Collision::GameStats::GetInstance().finished;
    sounds->Update({camera->position, camera->front, camera->up}, walking);
}

void OpenGLRenderer::ClearWindow()
{
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
}

void OpenGLRenderer::ComputeLightOffset(Frame& frame)
{
    frame.lightOffset = glm::vec3(0.0f);
    if (Toggle(RenderToggle::AnimateLights)) {
        const float angle = 2.0f * frame.currentFrame;
        frame.lightOffset = glm::vec3(5.0f * std::sin(angle), 0.0f, 5.0f * std::cos(angle));
    }
}

void OpenGLRenderer::MoveTargets(const Frame& frame)
{
    for (Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        for (Collision::SceneTarget& target : room.sceneTargets) {
            target.motionOffset = target.Update(frame.currentFrame);
        }
    }
}

void OpenGLRenderer::RenderShadowMaps(const Frame& frame)
{
    passTimes.shadowMapsRendered = 0;
    passTimes.shadowFacesRendered = 0;
    const Settings& settings = Settings::Instance();
    if (settings.shadowMode == 0) {
        return;
    }
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    const std::uint32_t program = Program(ShaderProgram::ShadowsDepth).ID;
    const std::uint32_t faceProgram = Program(ShaderProgram::ShadowsDepthFace).ID;
    const glm::vec3 offset(frame.lightOffset.x, 0.0f, frame.lightOffset.z);
    const float nearPlane = settings.floatSettings.at(FloatSetting::NearPlane);
    const float farPlane = settings.floatSettings.at(FloatSetting::FarPlane);
    const glm::mat4 viewProjection = frame.projection * frame.view;
    auto& rooms = Level::Scene::Instance().rooms;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        Level::SceneRoom& room = rooms[i];
        if (room.lights.empty()) {
            continue;
        }
        // A room's map is only read while drawing that room: an unseen room's map
        // can wait until the room comes into view.
        // Of a seen map only the regions of the faces that show a change are
        // rendered again, and of those only the ones whose shadow the view takes in.
        const glm::vec3 lightPos = room.lights.front().position + offset;
        ShadowMapUpdate update = ShadowMapUpdate::Everything();
        if (!renderEveryShadowMap) {
            if (roomsInView[i] == 0) {
                continue;
            }
            update = room.shadowMap.content.Changes(room, lightPos, nearPlane, farPlane);
            glm::vec3 low;
            glm::vec3 high;
            RoomDrawBounds(room, low, high);
            // Through a door far off, only the part of the room the door shows.
            const ViewFrustum view(roomPortals.NarrowedViewProjection(i, viewProjection));
            update.faces &= FacesShadowingTheView(update, lightPos, nearPlane, farPlane, low, high, view);
        }
        if (update.Nothing()) {
            continue;
        }
        room.ShadowPass(program, offset, update, faceProgram);
        room.shadowMap.content.Record(room, lightPos, nearPlane, farPlane, update.faces);
        ++passTimes.shadowMapsRendered;
        passTimes.shadowFacesRendered += static_cast<std::size_t>(std::popcount(update.faces));
    }
}

void OpenGLRenderer::FindRoomsInView(const Frame& frame)
{
    const auto& rooms = Level::Scene::Instance().rooms;
    roomsInView.resize(rooms.size());
    roomDrawOrder.resize(rooms.size());
    std::iota(roomDrawOrder.begin(), roomDrawOrder.end(), std::size_t{0});
    if (renderEveryShadowMap) {
        std::fill(roomsInView.begin(), roomsInView.end(), 1);
        return;
    }
    const glm::mat4 viewProjection = frame.projection * frame.view;
    const ViewFrustum frustum(viewProjection);
    roomPortals.FindRoomsInView(camera->position, viewProjection, roomsInView);
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        glm::vec3 low;
        glm::vec3 high;
        RoomDrawBounds(rooms[i], low, high);
        roomsInView[i] = roomsInView[i] != 0 && frustum.Intersects(low, high) ? 1 : 0;
    }
    // Nearest first: the room around the eye fills most of the picture, and
    // drawn first its depths spare the shading of everything behind its walls.
    roomPortals.SortNearestFirst(camera->position, roomDrawOrder);
}

void OpenGLRenderer::ComputeCameraMatrices(Frame& frame)
{
    frame.view = camera->GetViewMatrix();
    frame.projection = camera->GetProjectionMatrix();
}

void OpenGLRenderer::SetFrameUniforms(const Frame& frame)
{
    const auto& basic = Program(ShaderProgram::Basic);
    basic.Use();
    basic.SetMat4("view", frame.view);
    basic.SetMat4("projection", frame.projection);
}

void OpenGLRenderer::DrawRooms(const Frame& frame)
{
    const Settings& settings = Settings::Instance();
    const glm::mat4 identity(1.0f);
    const int normalMapping = Toggle(RenderToggle::NormalMapping) ? 1 : 0;
    const float farPlane = settings.floatSettings.at(FloatSetting::FarPlane);
    const auto shadows = static_cast<int>(settings.shadowMode);

    const auto& rooms = Level::Scene::Instance().rooms;
    for (const std::size_t i : roomDrawOrder) {
        const Level::SceneRoom& room = rooms[i];
        // Out of view nothing of the room reaches the picture: spare its uniforms
        // and the clipping of its triangles.
        if (roomsInView[i] == 0) {
            DrawRoomCollisionBoxes(room, frame);
            continue;
        }
        const auto& basic = LightingProgram(ShaderProgram::Basic);
        basic.Use();
        basic.SetMat4("view", frame.view);
        basic.SetMat4("projection", frame.projection);
        basic.SetMat4("model", identity);
        basic.SetVec3("viewPos", camera->position);
        basic.SetInt("useTexture", 1);
        // The room's colour when rooms are colour-coded, white otherwise.
        basic.SetVec3("addedColor", room.material.diffuse);
        basic.SetInt("useNormalMapping", normalMapping);
        room.material.Apply(basic.ID);
        const std::vector<glm::vec3> lightPositions = DisplacedLightPositions(room.lights, frame.lightOffset);
        SetRoomLightUniforms(basic, room.lights, lightPositions);
        basic.SetFloat("far_plane", farPlane);
        basic.SetInt("shadows", shadows);
        for (const Resources::Mesh& mesh : room.meshes) {
            basic.SetInt("useDrawColor", mesh.useColor ? 1 : 0);
            mesh.Draw(basic.ID, room.shadowMap.shadowDepthMap, false);
        }
        DrawRoomTargets(room, frame, lightPositions);
        DrawRoomCollisionBoxes(room, frame);
    }
}

void OpenGLRenderer::DrawRoomTargets(const Level::SceneRoom& room, const Frame& frame,
                                     const std::vector<glm::vec3>& lightPositions)
{
    const Settings& settings = Settings::Instance();
    const auto& program = LightingProgram(ShaderProgram::MaterialMaps);
    const bool debugDraw = Toggle(RenderToggle::DebugDraw);
    for (const Collision::SceneTarget& target : room.sceneTargets) {
        Resources::Model& model =
            Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(target.modelHandle));
        const glm::mat4 modelMatrix = Level::TargetModelMatrix(target, model.scale);
        program.Use();
        program.SetMat4("view", frame.view);
        program.SetMat4("projection", frame.projection);
        program.SetMat4("model", modelMatrix);
        program.SetVec3("addedColor", target.hit ? hitTargetColour : glm::vec3(1.0f));
        program.SetFloat("material.shininess", targetShininess);
        program.SetInt("useNormalMapping", Toggle(RenderToggle::NormalMapping) ? 1 : 0);
        program.SetVec3("viewPos", camera->position);
        SetRoomLightUniforms(program, room.lights, lightPositions);
        program.SetFloat("far_plane", settings.floatSettings.at(FloatSetting::FarPlane));
        program.SetInt("shadows", static_cast<int>(settings.shadowMode));
        // Models with specular or normal maps bind their samplers under "material.".
        program.SetInt("useMaterialMaps", model.hasMaterialMaps ? 1 : 0);
        for (const Resources::Mesh& mesh : model.meshes) {
            program.SetInt("useDrawColor", mesh.useColor ? 1 : 0);
            mesh.Draw(program.ID, room.shadowMap.shadowDepthMap, model.hasMaterialMaps);
        }
        if (debugDraw) {
            model.bounds.Draw(Program(ShaderProgram::Simple).ID, frame.view, frame.projection, modelMatrix,
                              modelBoundsColour);
        }
    }
}

void OpenGLRenderer::DrawRoomCollisionBoxes(const Level::SceneRoom& room, const Frame& frame)
{
    if (!Toggle(RenderToggle::DebugDraw)) {
        return;
    }
    const std::uint32_t simple = Program(ShaderProgram::Simple).ID;
    for (const auto& box : room.collisionBoxes) {
        const glm::vec3 colour = box->category == Collision::StartPlane ? startPlaneColour : roomBoxColour;
        box->Draw(simple, frame.view, frame.projection, glm::mat4(1.0f), colour);
    }
}

void OpenGLRenderer::DrawHitMarkers(const Frame& frame)
{
    if (!collisionManager->showHits || collisionManager->raycastCallback.hits.empty()) {
        return;
    }
    const Resources::Model& marker =
        Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(collisionManager->hitMarkerModel));
    const auto& simple = Program(ShaderProgram::Simple);
    const std::uint32_t markerProgram = Program(static_cast<ShaderProgram>(marker.programKey)).ID;
    for (const glm::vec3& point : collisionManager->raycastCallback.hits) {
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), point), marker.scale);
        simple.Use();
        simple.SetMat4("view", frame.view);
        simple.SetMat4("projection", frame.projection);
        simple.SetMat4("model", model);
        for (const Resources::Mesh& mesh : marker.meshes) {
            mesh.Draw(markerProgram, 0, marker.hasMaterialMaps);
        }
    }
}

void OpenGLRenderer::DrawLightMarkers(const Frame& frame)
{
    if (!Toggle(RenderToggle::ShowLights)) {
        return;
    }
    const Resources::Model& marker =
        Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(debugLightModel));
    const auto& program = Program(ShaderProgram::DebugLight);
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
            marker.Draw(program.ID, 0);
        }
    }
}

void OpenGLRenderer::EndFrame()
{
    glfwSwapBuffers(window);
    glfwPollEvents();
    // The next frame's test starts from no contacts.
    collisionManager->collisionCallback.contacts.clear();
}

} // namespace oru::quor::Renderer::OpenGL
