#include "render/OpenGLRenderer.h"

#include "collision/CollisionManager.h"
#include "collision/LevelCollision.h"
#include "config/Settings.h"
#include "level/LevelSeed.h"
#include "level/LightBorrowing.h"
#include "level/Scene.h"
#include "render/Camera.h"
#include "render/LevelModels.h"
#include "tools/AssetPath.h"
#include "resources/ModelRegistry.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include "oru/pcg/FloorGenerator.h"

#include <GL/glew.h>
#include <malloc.h>

// The level's life: built at start-up, thrown away and built again by F5, its
// collision world released at the end of the loop.

namespace oru::quor::Renderer::OpenGL {

namespace {

Level::SceneRoom BuildRoom(const oru::pcg::Room& room)
{
    Level::SceneRoom sceneRoom(room);
    sceneRoom.lights.push_back(Level::RoomLight(room));
    LogEvent(room.PrintRoomMeasurements(false));
    for (std::size_t i = 0; i < room.targets.size(); ++i) {
        LoadTargetModel(sceneRoom.sceneTargets.emplace_back(static_cast<std::uint32_t>(i), room.targets[i]));
    }
    return sceneRoom;
}

std::vector<Collision::RoomCollision> SceneCollision()
{
    std::vector<Collision::RoomCollision> rooms;
    for (Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        rooms.push_back({&room.room, &room.collisionBoxes, &room.sceneTargets});
    }
    return rooms;
}

// The level-wide ids the collision set-up gave the targets, in room order.
std::vector<std::int32_t> LevelTargetIds(const std::vector<Level::SceneRoom>& rooms)
{
    std::vector<std::int32_t> ids;
    for (const Level::SceneRoom& room : rooms) {
        for (const Collision::SceneTarget& target : room.sceneTargets) {
            ids.push_back(static_cast<std::int32_t>(target.id));
        }
    }
    return ids;
}

} // namespace

void OpenGLRenderer::CreateGeometry()
{
    LogEvent("OpenGL Renderer Create Geometry");
    Settings& settings = Settings::Instance();
    oru::pcg::FloorGeneratorParameter parameter(probes.ordinaryRoomCount, oru::pcg::GridTree);
    parameter.SetDimensions(oru::pcg::defaultMinWidth, oru::pcg::defaultMaxWidth, oru::pcg::defaultMinDepth,
                            oru::pcg::defaultMaxDepth, oru::pcg::defaultRoomHeight, oru::pcg::defaultRoomHeight);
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
    shadowMaps.Reset(rooms.size());
    sceneDrawing.BuildPortals(levelRooms);
    wayMarks.Build(levelRooms);
    // After every room has its own light: corridors, start and goal take their
    // neighbours' lights in place of theirs.
    Level::BorrowLights(rooms);
    // The lighting programs the level's rooms need, built now rather than in the
    // frame a room first comes into view.
    sceneDrawing.PrepareLighting(FrameState::FromSettings(settings), probes.renderEveryShadowMap);

    if (parameter.printSeed) {
        LogEvent(Level::SeedUsedMessage(parameter.seed));
    }
    Level::StoreUsedSeed(parameter.seed, settings);
}

void OpenGLRenderer::RecreateGeometry()
{
    LogEvent("OpenGL Renderer Recreate Geometry");
    // The level's boxes and the collision world go before the rooms that held them.
    CleanUpCollision();
    // Meshes, boxes and targets go with their rooms; the shadow maps' pool stays
    // for the next level.
    Level::Scene::Instance().rooms.clear();
    shadowMaps.Reset(0);
    CreateGeometry();
    InitCollision();
    CreateDebugGeometry();
    InitCamera();
    WarmUpDrawing();
    stillScene.Forget();
    // Once large blocks have been freed, the C library serves the next ones from
    // its heap and keeps them when freed, so without this the process grows with
    // every F5.
    glFinish();
    malloc_trim(0);
}

void OpenGLRenderer::WarmUpDrawing()
{
    const StartUpStep step("warm-up");
    if (!camera || shadowMaps.Count() == 0 || screenTarget.Framebuffer() == 0) {
        return;
    }
    FrameState frame = FrameState::FromSettings(Settings::Instance());
    ComputeCameraMatrices(frame);
    sceneDrawing.WarmUp(frame, screenTarget, shadowMaps.PoolMap(0).DepthMap());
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
    collisionManager = std::make_unique<Collision::CollisionManager>();
    InitCollision();
}

void OpenGLRenderer::InitCollision()
{
    collisionManager->Init();
    Collision::AddCollisionToRooms(*collisionManager->world, SceneCollision(), RegisteredModelBoxShape);
    const auto& rooms = Level::Scene::Instance().rooms;
    game.BeginLevel(LevelTargetIds(rooms), Settings::Instance().intSettings.at(IntSetting::RngSeed), rooms.size());
    // The old level's walls are gone, and their marks with them.
    impactMarks.Clear();
    hitMarkerModel = LoadHitMarkerModel();
}

void OpenGLRenderer::LevelTargetMarker::OnTargetHit(std::int32_t id)
{
    // A hit is registered by id; the target it belongs to lives in the scene.
    Collision::MarkFirstTargetHit(SceneCollision(), id);
}

void OpenGLRenderer::CleanUpCollision()
{
    // The level keeps its rooms until the next one or the end of the run, but its
    // boxes go with the world.
    Collision::ReleaseCollisionBoxes(SceneCollision());
    collisionManager->CleanUp();
}

void OpenGLRenderer::InitCamera()
{
    LogEvent("OpenGL Renderer Init Camera");
    // A generated level always has a first room with a door; without a level the
    // camera stands at the origin looking along +x.
    const auto& rooms = Level::Scene::Instance().rooms;
    const StartPose pose = rooms.empty() ? StartPoseForDoor(glm::vec3(0.0f), -1) : StartPoseForRoom(rooms.front().room);
    if (!camera) {
        camera = std::make_unique<Camera>(pose.position, glm::vec3(0.0f, 1.0f, 0.0f), pose.yaw, startPitch,
                                          SettingsFieldOfView());
    } else {
        camera->Reset(pose.position, pose.yaw);
    }
    // The eye fills the window's picture, whatever size the settings asked for.
    if (window.picture.width > 0 && window.picture.height > 0) {
        camera->SetPictureSize(window.picture.width, window.picture.height);
    }
}

} // namespace oru::quor::Renderer::OpenGL
