#include "render/OpenGLRenderer.h"

#include "collision/CollisionManager.h"
#include "collision/GameStats.h"
#include "collision/LevelCollision.h"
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
#include <GLFW/glfw3.h>
#include <malloc.h>

#include <utility>

namespace oru::quor::Renderer::OpenGL {

namespace {

std::string DetailLine(GLenum name, const char* label, const char* missing)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return std::string("\t") + label + ": " + (text != nullptr ? text : missing) + "\n";
}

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

std::vector<Collision::RoomCollision> SceneCollision()
{
    std::vector<Collision::RoomCollision> rooms;
    for (Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        rooms.push_back({&room.room, &room.collisionBoxes, &room.sceneTargets});
    }
    return rooms;
}

} // namespace

OpenGLRenderer::OpenGLRenderer()
{
    LogEvent("OpenGL Renderer default constructor");
}

OpenGLRenderer::~OpenGLRenderer()
{
    LogEvent("OpenGL Renderer destructor");
}

void OpenGLRenderer::SetWindowTitle(std::string title)
{
    windowTitle = std::move(title);
    window.SetTitle(windowTitle);
}

void OpenGLRenderer::Initialize()
{
    LogEvent("OpenGL Renderer Initialize");
    InitGLFW();
    InitGlew();
    CheckPictureSize();
    ConfigureGlobalState();
    InitShaders();
    CreateGeometry();
    CreateDebugGeometry();
    CreateCollisionManager();
    CreateScreenQuad();
    CreateScreenFramebuffer();
    CreateSkybox();
    InitCamera();
    CreateHud();
}

void OpenGLRenderer::InitGLFW()
{
    LogEvent("OpenGL Renderer Init GLFW");
    window.Open(windowTitle, this);
}

void OpenGLRenderer::InitGlew()
{
    LogEvent("OpenGL Renderer Init Glew");
    if (glewInit() != GLEW_OK) {
        EndStartUp("ERROR: Glew init failed");
    }
}

void OpenGLRenderer::CheckPictureSize()
{
    const std::string problem = window.PictureSizeProblem();
    if (!problem.empty()) {
        EndStartUp(problem);
    }
}

void OpenGLRenderer::ConfigureGlobalState()
{
    LogEvent("OpenGL Renderer Configure Global OpenGL states");
    glEnable(GL_DEPTH_TEST);
    if (Settings::Instance().boolSettings.at(BoolSetting::GammaCorrection)) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
}

void OpenGLRenderer::InitShaders()
{
    LogEvent("OpenGL Renderer Init Shaders");
    BuildPrograms(shaders);
}

std::string OpenGLRenderer::GetOpenGLDetails()
{
    std::string details;
    details += DetailLine(GL_VENDOR, "GL_VENDOR", "ERROR unable to get vendor string");
    details += DetailLine(GL_VERSION, "GL_VERSION", "ERROR unable to get version string");
    details += DetailLine(GL_RENDERER, "GL_RENDERER", "ERROR unable to get renderer string");
    details += DetailLine(GL_SHADING_LANGUAGE_VERSION, "GL_SHADING_LANGUAGE_VERSION",
                          "ERROR unable to get shading language version string");
    return details;
}

void OpenGLRenderer::ResizeViewport(int width, int height)
{
    window.framebuffer = {width, height};
    glViewport(0, 0, width, height);
}

void OpenGLRenderer::CreateGeometry()
{
    LogEvent("OpenGL Renderer Create Geometry");
    Settings& settings = Settings::Instance();
    oru::pcg::FloorGeneratorParameter parameter(ordinaryRoomCount, oru::pcg::GridTree);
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
    // After every room has its own light: corridors, start and goal take their
    // neighbours' lights in place of theirs.
    Level::BorrowLights(rooms);
    // The lighting programs the level's rooms need, built now rather than in the
    // frame a room first comes into view.
    sceneDrawing.PrepareLighting(FrameState::FromSettings(settings), renderEveryShadowMap);

    if (parameter.printSeed) {
        LogEvent(Level::SeedUsedMessage(parameter.seed));
    }
    Level::StoreUsedSeed(parameter.seed, settings);
}

void OpenGLRenderer::RecreateGeometry()
{
    LogEvent("OpenGL Renderer Recreate Geometry");
    Collision::GameStats::Instance().ResetForNewLevel();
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
    // Once large blocks have been freed, the C library serves the next ones from
    // its heap and keeps them when freed, so without this the process grows with
    // every F5.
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

void OpenGLRenderer::CreateCollisionManager()
{
    collisionManager = std::make_shared<Collision::CollisionManager>();
    InitCollision();
}

void OpenGLRenderer::InitCollision()
{
    collisionManager->Init();
    Collision::AddCollisionToRooms(*collisionManager->world, SceneCollision(), Collision::RegisteredModelBoxShape);
    // A hit is registered by id; the target it belongs to lives in the scene.
    Collision::GameStats::Instance().markTargetHit = [](std::int32_t id) {
        Collision::MarkFirstTargetHit(SceneCollision(), id);
    };
    collisionManager->LoadHitMarkerModel();
}

void OpenGLRenderer::CleanUpCollision()
{
    // The level keeps its rooms until the next one or the end of the run, but its
    // boxes go with the world.
    Collision::ReleaseCollisionBoxes(SceneCollision());
    collisionManager->CleanUp();
}

void OpenGLRenderer::CreateScreenQuad()
{
    LogEvent("OpenGL Renderer Create Screen Quad");
    screenTarget.CreateQuad();
}

void OpenGLRenderer::CreateScreenFramebuffer()
{
    LogEvent("OpenGL Renderer Create Framebuffer for Screen");
    const PictureSize scene = ScenePicture(window.picture);
    if (!screenTarget.Resize(scene.width, scene.height)) {
        EndStartUp("ERROR Framebuffer not complete", false);
    }
}

void OpenGLRenderer::CreateSkybox()
{
    LogEvent("OpenGL Renderer Create Skybox");
    if (!sceneDrawing.CreateSkybox()) {
        EndStartUp("ERROR failed to load cubemap");
    }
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
