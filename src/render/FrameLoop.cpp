#include "render/OpenGLRenderer.h"

#include "config/Settings.h"
#include "level/Scene.h"
#include "render/Camera.h"
#include "render/RoomLighting.h"
#include "render/ShadowTransforms.h"
#include "resources/ModelRegistry.h"
#include "tools/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace oru::quor::Renderer::OpenGL {

namespace {

bool Toggle(RenderToggle toggle)
{
    return Settings::Instance().renderToggles.at(toggle);
}

} // namespace

void OpenGLRenderer::Render()
{
    LogEvent("OpenGL Renderer Render()");
    glm::vec3 collisionResponse(0.0f);

    while (glfwWindowShouldClose(window) == 0) {
        RenderFrame(collisionResponse);
    }

    LogEvent("Ending Rendering");
    CleanUpCollision();
}

void OpenGLRenderer::RenderFrame(glm::vec3& collisionResponse)
{
    Frame frame;
    UpdateTiming(frame);
    TestPlayerCollision(collisionResponse);
    MovePlayer(collisionResponse);
    ClearWindow();
    ComputeLightOffset(frame);
    MoveTargets(frame);
    RenderShadowMaps(frame);
    BeginScenePass();
    ComputeCameraMatrices(frame);
    SetFrameUniforms(frame);
    DrawRooms(frame);
    DrawHitMarkers(frame);
    DrawLightMarkers(frame);
    DrawDebugOverlay(frame);
    DrawSkybox(frame);
    PresentScreen();
    EndFrame();
}

void OpenGLRenderer::UpdateTiming(Frame& frame)
{
    frame.currentFrame = static_cast<float>(glfwGetTime());
    deltaTime = frame.currentFrame - lastFrame;
    lastFrame = frame.currentFrame;
}

void OpenGLRenderer::TestPlayerCollision(glm::vec3& /*collisionResponse*/)
{
    // The collision world joins here: the player's box at the camera against walls
    // and targets, giving this frame's response. Until then nothing stops the player.
}

void OpenGLRenderer::MovePlayer(glm::vec3 collisionResponse)
{
    // The start plane and goal room overlap test, and the finished flag that stops
    // movement, come with the game statistics.
    ProcessInput(collisionResponse);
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

void OpenGLRenderer::MoveTargets(const Frame& /*frame*/)
{
    // Targets swing here once the level places them.
}

void OpenGLRenderer::RenderShadowMaps(const Frame& frame)
{
    if (Settings::Instance().shadowMode == 0) {
        return;
    }
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    const std::uint32_t program = Program(ShaderProgram::ShadowsDepth).ID;
    const glm::vec3 offset(frame.lightOffset.x, 0.0f, frame.lightOffset.z);
    for (const Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        room.ShadowPass(program, offset);
    }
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
    const auto& basic = Program(ShaderProgram::Basic);
    const glm::mat4 identity(1.0f);
    const int normalMapping = Toggle(RenderToggle::NormalMapping) ? 1 : 0;
    const float farPlane = settings.floatSettings.at(FloatSetting::FarPlane);
    const auto shadows = static_cast<int>(settings.shadowMode);

    for (const Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        basic.Use();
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

void OpenGLRenderer::DrawRoomTargets(const Level::SceneRoom& /*room*/, const Frame& /*frame*/,
                                     const std::vector<glm::vec3>& /*lightPositions*/)
{
    // The room's targets are drawn here, with the room's lights and shadow map.
}

void OpenGLRenderer::DrawRoomCollisionBoxes(const Level::SceneRoom& /*room*/, const Frame& /*frame*/)
{
    // With DebugDraw on, the room's collision boxes are outlined here.
}

void OpenGLRenderer::DrawHitMarkers(const Frame& /*frame*/)
{
    // Shot hit markers are drawn here once shooting exists.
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
    // The collision callback's contact list is emptied here once the collision world exists.
}

void OpenGLRenderer::CleanUpCollision()
{
    // Releases the collision world once there is one.
}

} // namespace oru::quor::Renderer::OpenGL
