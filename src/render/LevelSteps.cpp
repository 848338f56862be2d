#include "render/OpenGLRenderer.h"

#include "render/Camera.h"
#include "resources/AssetPath.h"
#include "resources/ModelRegistry.h"
#include "tools/Log.h"

namespace oru::quor::Renderer::OpenGL {

void OpenGLRenderer::CreateGeometry()
{
    LogEvent("OpenGL Renderer Create Geometry");
    // The generated floor's rooms, lights, shadow maps and targets are built here
    // once the level is wired in.
}

void OpenGLRenderer::CreateDebugGeometry()
{
    LogEvent("OpenGL Renderer Create Debug Geometry");
    LogEvent("Init Debug Light");
    debugLightModel = static_cast<std::int32_t>(
        Resources::ModelRegistry::Instance().LoadOrGet(glm::vec3(0.25f), static_cast<int>(ShaderProgram::Basic), 0.0f,
                                                       GetAssetPath("models/debuglight/debuglight.obj")));
}

void OpenGLRenderer::CreateCollisionManager()
{
    // The collision world is built here from the level, once it exists.
}

void OpenGLRenderer::InitCamera()
{
    LogEvent("OpenGL Renderer Init Camera");
    // Without a level there is no first room to face: the camera starts at the
    // origin looking along +x, the pose of a room without a door.
    const StartPose pose = StartPoseForDoor(glm::vec3(0.0f), -1);
    if (!camera) {
        camera = std::make_shared<Camera>(pose.position, glm::vec3(0.0f, 1.0f, 0.0f), pose.yaw, startPitch, startFov);
    } else {
        camera->Reset(pose.position, pose.yaw);
    }
}

} // namespace oru::quor::Renderer::OpenGL
