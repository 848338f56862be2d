/*
 * Brings the renderer up step by step, ties it to the game it draws, and hands out what input,
 * sound and replays reach it by. Initialize runs its steps in order of need: the context, then the
 * GL entry points, then what creates GL objects, then the level and the targets it is drawn into.
 * A step that cannot go on calls EndStartUp, so the steps after it rely on its result without
 * checking again. The setters mostly store values that start-up or the frame reads later.
 */
#include "render/OpenGLRenderer.h"

#include "collision/CollisionManager.h"
#include "config/Settings.h"
#include "render/AssetPreload.h"
#include "world/Camera.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <utility>

namespace oru::quor::Renderer::OpenGL {

namespace {

std::string DetailLine(GLenum name, const char* label, const char* missing)
{
    // glGetString returns null on an error, and building a string from a null pointer is
    // undefined, so the text in missing takes its place.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return std::string("\t") + label + ": " + (text != nullptr ? text : missing) + "\n";
}

} // namespace

OpenGLRenderer::OpenGLRenderer(World::GameWorld& gameWorld) : world(gameWorld), game(gameWorld.Session())
{
    LogEvent("OpenGL Renderer default constructor");
    game.AddListener(hud.state);
    game.AddListener(impactMarks);
}

OpenGLRenderer::~OpenGLRenderer()
{
    LogEvent("OpenGL Renderer destructor");
    // Both listeners are members, so they must leave the session before they are destroyed, which
    // happens after this body. The session belongs to the world, which lives longer and could
    // otherwise still call them.
    game.RemoveListener(impactMarks);
    game.RemoveListener(hud.state);
}

void OpenGLRenderer::SetWindowTitle(std::string title)
{
    // Kept as well as passed on, because InitGLFW opens the window with the kept title.
    windowTitle = std::move(title);
    window.SetTitle(windowTitle);
}

GLFWwindow* OpenGLRenderer::WindowHandle() const
{
    return window.handle;
}

HudOverlay& OpenGLRenderer::Hud()
{
    return hud;
}

Camera* OpenGLRenderer::PlayerCamera()
{
    return world.HasPlayer() ? &world.Player() : nullptr;
}

const Camera* OpenGLRenderer::PlayerCamera() const
{
    return world.HasPlayer() ? &world.Player() : nullptr;
}

Collision::CollisionManager* OpenGLRenderer::CollisionWorld()
{
    // The player stands for the whole level here: until the world has one, callers get null
    // instead of a collision world.
    return world.HasPlayer() ? &world.CollisionWorld() : nullptr;
}

void OpenGLRenderer::SetSounds(Audio::GameSounds* frameSounds)
{
    sounds = frameSounds;
}

void OpenGLRenderer::SetFrameInput(std::function<double()> clock, std::function<bool(World::Action)> held)
{
    timeSource = std::move(clock);
    actionHeld = std::move(held);
}

void OpenGLRenderer::SetFirstLevel(std::uint32_t ordinaryRooms, std::optional<std::uint32_t> seed)
{
    // The room count stays in the probes, so levels rebuilt later use it too, while the seed is
    // passed on by Initialize for the first level alone. With 12 rooms and seed 7, a rebuild
    // without a seed makes 12 rooms again but lets the settings choose the seed.
    probes.ordinaryRoomCount = static_cast<int>(ordinaryRooms);
    firstSeed = seed;
}

void OpenGLRenderer::SetFrameDriver(std::function<void(World::GameWorld&)> driver)
{
    frameDriver = std::move(driver);
}

void OpenGLRenderer::Initialize()
{
    LogEvent("OpenGL Renderer Initialize");
    // Model and image files are read on the other core while the window opens.
    PreloadAssetFiles();
    {
        const StartUpStep step("window and context");
        InitGLFW();
        InitGlew();
        CheckPictureSize();
        ConfigureGlobalState();
        // Until now the window holds whatever its memory held.
        ShowStartScreen();
    }
    {
        // Early, so the window can show the game's name while the rest loads.
        const StartUpStep step("font");
        CreateHud();
        ShowStartScreen();
    }
    // Has to come before the level: sceneDrawing works from this program table, and CreateGeometry
    // already has it prepare the lighting for the new rooms.
    InitShaders();
    {
        const StartUpStep step("level");
        CreateGeometry(firstSeed);
        CreateDebugGeometry();
    }
    {
        const StartUpStep step("collision world");
        // Needs the level's models, since each target's collision box is taken from the registered
        // model whose handle CreateGeometry stored in the target.
        CreateCollisionManager();
    }
    {
        const StartUpStep step("screen target, sky and camera");
        CreateScreenQuad();
        CreateScreenFramebuffer();
        CreateSkybox();
        InitCamera();
    }
    // Comes last because it returns without drawing unless there is a player, a shadow map and an
    // off-screen framebuffer, all of which the steps above provide.
    WarmUpDrawing();
}

void OpenGLRenderer::InitGLFW()
{
    LogEvent("OpenGL Renderer Init GLFW");
    // The input callbacks find the game context there, once main has installed them.
    window.Open(windowTitle, nullptr);
    // A normal end saves the size the window got, which may be less than asked.
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::ScreenWidth] = static_cast<std::uint32_t>(window.picture.width);
    settings.intSettings[IntSetting::ScreenHeight] = static_cast<std::uint32_t>(window.picture.height);
}

void OpenGLRenderer::InitGlew()
{
    LogEvent("OpenGL Renderer Init Glew");
    // Needs the context InitGLFW made current. Until this succeeds, the GL functions that GLEW
    // loads are null pointers.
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
        // GL now encodes linear colours when it writes to an sRGB framebuffer: a linear 0.5 is
        // stored as about 0.735, or 188 of 255. The off-screen target is told here, before
        // CreateScreenFramebuffer gives it a size.
        glEnable(GL_FRAMEBUFFER_SRGB);
        screenTarget.KeepEncoded(true);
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

void OpenGLRenderer::CreateScreenQuad()
{
    LogEvent("OpenGL Renderer Create Screen Quad");
    screenTarget.CreateQuad();
}

void OpenGLRenderer::CreateScreenFramebuffer()
{
    LogEvent("OpenGL Renderer Create Framebuffer for Screen");
    // The scene may be drawn smaller than the window: at a render scale of 0.5, a 1920 x 1080
    // picture gets a 960 x 540 target.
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

} // namespace oru::quor::Renderer::OpenGL
