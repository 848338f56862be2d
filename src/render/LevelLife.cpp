#include "render/OpenGLRenderer.h"

#include "config/Settings.h"
#include "level/LevelSeed.h"
#include "level/Scene.h"
#include "render/LevelModels.h"
#include "resources/ModelRegistry.h"
#include "tools/AssetPath.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"
#include "world/Camera.h"

#include <GL/glew.h>
#include <malloc.h>

// The level's drawing side: the world builds the level at start-up and again on
// F5; the renderer then gives its rooms meshes, its targets models and its
// drawing what it needs, and releases the world's collision at the end of the loop.

namespace oru::quor::Renderer::OpenGL {

void OpenGLRenderer::CreateGeometry(std::optional<std::uint32_t> seed)
{
    LogEvent("OpenGL Renderer Create Geometry");
    Settings& settings = Settings::Instance();
    World::LevelRequest request;
    request.ordinaryRooms = static_cast<std::uint32_t>(probes.ordinaryRoomCount);
    const Level::SeedChoice choice = Level::ChooseSeed(settings);
    request.seed = seed ? seed : choice.seed;
    request.printSeed = choice.printSeed;
    const std::uint32_t used = world.BuildRooms(request);
    PrepareLevelDrawing();
    Level::StoreUsedSeed(used, settings);
}

void OpenGLRenderer::PrepareLevelDrawing()
{
    const bool colourCoded = Settings::Instance().boolSettings.at(BoolSetting::ColorCodeRooms);
    auto& rooms = Level::Scene::Instance().rooms;
    std::vector<oru::pcg::Room> levelRooms;
    levelRooms.reserve(rooms.size());
    for (Level::SceneRoom& room : rooms) {
        room.BuildMeshes(colourCoded);
        for (Collision::SceneTarget& target : room.sceneTargets) {
            LoadTargetModel(target);
        }
        levelRooms.push_back(room.room);
    }
    shadowMaps.Reset(rooms.size());
    sceneDrawing.BuildPortals(levelRooms);
    wayMarks.Build(levelRooms);
    // The lighting programs the level's rooms need, built now rather than in the
    // frame a room first comes into view.
    sceneDrawing.PrepareLighting(FrameState::FromSettings(Settings::Instance()), probes.renderEveryShadowMap);
}

void OpenGLRenderer::RecreateGeometry(std::optional<std::uint32_t> seed)
{
    LogEvent("OpenGL Renderer Recreate Geometry");
    // The game's replay is kept; the level's boxes and the collision world go
    // before the rooms that held them. Meshes, boxes and targets go with their
    // rooms; the shadow maps' pool stays for the next level.
    world.ClearLevel();
    shadowMaps.Reset(0);
    CreateGeometry(seed);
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
    if (!world.HasPlayer() || shadowMaps.Count() == 0 || screenTarget.Framebuffer() == 0) {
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
    InitCollision();
}

void OpenGLRenderer::InitCollision()
{
    // The boxes of the models the level loaded: the same as their files give.
    world.BuildCollision(RegisteredModelBoxShape);
    // The old level's walls are gone, and their marks with them.
    impactMarks.Clear();
    hitMarkerModel = LoadHitMarkerModel();
}

void OpenGLRenderer::CleanUpCollision()
{
    world.CleanUpCollision();
}

void OpenGLRenderer::InitCamera()
{
    LogEvent("OpenGL Renderer Init Camera");
    // The world placed the player; the eye fills the window's picture, whatever
    // size the settings asked for.
    if (world.HasPlayer() && window.picture.width > 0 && window.picture.height > 0) {
        world.Player().SetPictureSize(window.picture.width, window.picture.height);
    }
}

} // namespace oru::quor::Renderer::OpenGL
