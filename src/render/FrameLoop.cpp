#include "render/OpenGLRenderer.h"

#include "collision/CollisionManager.h"
#include "collision/GameStats.h"
#include "config/Settings.h"
#include "render/Camera.h"
#include "tools/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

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

void OpenGLRenderer::RenderShadowMaps(const Frame& /*frame*/)
{
    // Each room's depth cube map is rendered here (1024 x 1024 viewport) unless
    // the shadow mode is 0; there are no rooms yet.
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

void OpenGLRenderer::DrawRooms(const Frame& /*frame*/)
{
    // Rooms with their lights, targets and collision outlines are drawn here once
    // the level exists.
}

void OpenGLRenderer::DrawHitMarkers(const Frame& /*frame*/)
{
    // Shot hit markers are drawn here once shooting exists.
}

void OpenGLRenderer::DrawLightMarkers(const Frame& /*frame*/)
{
    // With ShowLights on, a marker is drawn at every room light here once rooms have lights.
}

void OpenGLRenderer::EndFrame()
{
    glfwSwapBuffers(window);
    glfwPollEvents();
    // The next frame's test starts from no contacts.
    collisionManager->collisionCallback.contacts.clear();
}

void OpenGLRenderer::CleanUpCollision()
{
    collisionManager->CleanUp();
}

} // namespace oru::quor::Renderer::OpenGL
