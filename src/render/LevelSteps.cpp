#include "render/OpenGLRenderer.h"

#include "collision/GameStats.h"
#include "config/Settings.h"
#include "level/LevelSeed.h"
#include "level/LightBorrowing.h"
#include "level/Scene.h"
#include "render/Camera.h"
#include "resources/AssetPath.h"
#include "resources/ModelRegistry.h"
#include "tools/Log.h"

#include "oru/pcg/FloorGenerator.h"

#include <GL/glew.h>
#include <malloc.h>

#include <utility>

namespace oru::quor::Renderer::OpenGL {

namespace {

Level::SceneRoom BuildRoom(const oru::pcg::Room& room)
{
    Level::SceneRoom sceneRoom(room);
    sceneRoom.lights.push_back(Level::RoomLight(room));
    LogEvent(room.PrintRoomMeasurements(false));
    for (std::size_t i = 0; i < room.targets.size(); ++i) {
        sceneRoom.sceneTargets.emplace_back(static_cast<std::uint32_t>(i), room.targets[i]).LoadModel();
    }
    return sceneRoom;
}

} // namespace

void OpenGLRenderer::CreateGeometry()
{
    LogEvent("OpenGL Renderer Create Geometry");
    Settings& settings = Settings::Instance();
    oru::pcg::FloorGeneratorParameter parameter(ordinaryRoomCount, oru::pcg::GridTree);
    parameter.SetDimensions(20.0f, 50.0f, 20.0f, 50.0f, 5.0f, 5.0f);
    Level::ConfigureSeed(parameter, Level::ChooseSeed(settings));
    if (parameter.printSeed) {
        LogEvent(Level::SeedSetMessage(parameter.seed));
    }

    // The generator writes the seed it used back into parameter.
    const oru::pcg::FloorGenerator generator(parameter);
    LogEvent("Create Room Geometry");
    auto& rooms = Level::Scene::Instance().rooms;
    const std::vector<oru::pcg::Room> levelRooms = generator.GetAllGeometry();
    for (const oru::pcg::Room& room : levelRooms) {
        rooms.push_back(BuildRoom(room));
    }
    roomPortals.Build(levelRooms);
    // After every room has its own light: corridors, start and goal take their
    // neighbours' lights in place of theirs.
    Level::BorrowLights(rooms);

    if (parameter.printSeed) {
        LogEvent(Level::SeedUsedMessage(parameter.seed));
    }
    Level::StoreUsedSeed(parameter.seed, settings);
}

void OpenGLRenderer::RecreateGeometry()
{
    LogEvent("OpenGL Renderer Recreate Geometry");
    Collision::GameStats::GetInstance().ResetForNewLevel();
    // The level's boxes and the collision world go before the rooms that held them.
    CleanUpCollision();
    // Meshes, shadow maps, boxes and targets go with their rooms.
    Level::Scene::Instance().rooms.clear();
    CreateGeometry();
    InitCollision();
    CreateDebugGeometry();
    InitCamera();
    // The old level's shadow maps were blocks of 24 MB each. Once blocks that size
    // have been freed, the C library serves the next ones from its heap and keeps
    // them when freed, so without this the process grows with every F5.
    glFinish();
    malloc_trim(0);
}

void OpenGLRenderer::CreateDebugGeometry()
{
    LogEvent("OpenGL Renderer Create Debug Geometry");
    LogEvent("Init Debug Light");
    debugLightModel = static_cast<std::int32_t>(
        Resources::ModelRegistry::Instance().LoadOrGet(glm::vec3(0.25f), static_cast<int>(ShaderProgram::Basic), 0.0f,
                                                       GetAssetPath("models/debuglight/debuglight.obj")));
}

void OpenGLRenderer::InitCamera()
{
    LogEvent("OpenGL Renderer Init Camera");
    // A generated level always has a first room with a door; without a level the
    // camera stands at the origin looking along +x.
    const auto& rooms = Level::Scene::Instance().rooms;
    const StartPose pose = rooms.empty() ? StartPoseForDoor(glm::vec3(0.0f), -1) : StartPoseForRoom(rooms.front().room);
    if (!camera) {
        camera = std::make_shared<Camera>(pose.position, glm::vec3(0.0f, 1.0f, 0.0f), pose.yaw, startPitch,
                                          SettingsFieldOfView());
    } else {
        camera->Reset(pose.position, pose.yaw);
    }
}

} // namespace oru::quor::Renderer::OpenGL
