#include "render/OpenGLRenderer.h"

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
    glm::vec3 collisionResponse(0.0f);

    while (glfwWindowShouldClose(window) == 0) {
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

    LogEvent("Ending Rendering");
    CleanUpCollision();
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
    // The collision callback's contact list is emptied here once the collision world exists.
}

void OpenGLRenderer::CleanUpCollision()
{
    // Releases the collision world once there is one.
}

} // namespace oru::quor::Renderer::OpenGL
