#pragma once

#include "render/DebugDrawing.h"
#include "render/FrameProbes.h"
#include "render/FrameState.h"
#include "render/GameWindow.h"
#include "render/Programs.h"
#include "render/RenderScale.h"
#include "render/SceneDrawing.h"
#include "render/ScreenTarget.h"
#include "render/ShadowMaps.h"
#include "render/StillScene.h"
#include "render/WayMarkDrawing.h"
#include "render/HudOverlay.h"
#include "render/ImpactMarkDrawing.h"
#include "game/GameSession.h"
#include "game/ImpactMarks.h"
#include "world/Actions.h"
#include "world/GameWorld.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace oru::quor::Audio {
class GameSounds;
}

namespace oru::quor::Renderer::OpenGL {

// The one renderer: the frame loop, which steps the game's world and draws it,
// and the drawing side of the level's life (build, F5), composed of owners with
// one role each: the window, the program table, the off-screen target, the
// rooms' shadow maps, the scene's drawing, the debug drawing and the HUD. The
// world (level, collision, player, game) is not the renderer's: each frame it
// is stepped by the frame's input and then drawn as it stands.
//
// Start-up failures that leave nothing to show (no GLFW, no window, no GL entry
// points, a picture larger than the driver draws, an incomplete off-screen
// target, a missing sky face) are reported and end the process with exit code 1
// where they happen.
class OpenGLRenderer {
  public:
    // Touches neither GLFW nor GL; its log entry is the first of every run. The
    // world must outlive the renderer.
    explicit OpenGLRenderer(World::GameWorld& world);
    // Logs its end; the owners then free what they hold, the window last, which
    // terminates GLFW.
    ~OpenGLRenderer();

    OpenGLRenderer(const OpenGLRenderer&) = delete;
    OpenGLRenderer& operator=(const OpenGLRenderer&) = delete;

    void SetWindowTitle(std::string title);
    // Window and context, GL state, the HUD (which puts the game's name on the
    // window while the rest loads), programs, the level, the collision world,
    // the screen target, the sky and the camera, in that order. Each step's time
    // goes to the start-up's clock.
    void Initialize();
    // The frame loop; returns once the window has been asked to close.
    void Render();
    // One frame of the loop, from taking the time to polling events.
    void RenderFrame();
    // F5: throws the level away (its game's replay kept) and builds a new one, in
    // this order: collision world, rooms, then the new level, its collision world,
    // the debug geometry and the camera (the same camera object, reset). The game
    // starts afresh on it. seed, when given, is the new floor's seed; otherwise
    // the settings choose.
    void RecreateGeometry(std::optional<std::uint32_t> seed = std::nullopt);

    // Four tab-indented lines: vendor, version, renderer, shading language version.
    static std::string GetOpenGLDetails();
    // The window's framebuffer changed size. The picture keeps its configured
    // size; the next frame's passes set their own viewports.
    void ResizeViewport(int width, int height);

    // What the input reaches: the window (null until start-up opened it), the
    // HUD and its menu, the player's camera and the collision world shots are
    // tested in (both null until start-up made them).
    GLFWwindow* WindowHandle() const;
    HudOverlay& Hud();
    Camera* PlayerCamera();
    const Camera* PlayerCamera() const;
    Collision::CollisionManager* CollisionWorld();
    World::GameWorld& GameWorld() { return world; }

    // Follows the camera every frame and hears the footsteps; null: silence. The
    // sounds must stay until they are unset or the frames end.
    void SetSounds(Audio::GameSounds* frameSounds);
    // Where the frame takes its time (seconds) and whether a movement action is
    // held; empty, GLFW's clock and nothing held. The player's bindings hold the
    // keys; something other than a person can play too: a scripted player holds
    // actions, and a fixed clock gives any frame time. The game's clock runs on
    // the same time.
    void SetFrameInput(std::function<double()> clock, std::function<bool(World::Action)> held);
    // The first level's ordinary room count and seed (a replay's floor); unset,
    // the settings choose the seed.
    void SetFirstLevel(std::uint32_t ordinaryRooms, std::optional<std::uint32_t> seed);
    // Steps the world in place of the frame input (a replay played back); empty:
    // the frame input steps it.
    void SetFrameDriver(std::function<void(World::GameWorld&)> driver);

  private:
    // Tests and benches drive single steps of start-up and of the level's life,
    // reach the parts and turn the frame's probes.
    friend class RendererParts;

    // Steps of Initialize, in their order.
    void InitGLFW();
    void InitGlew();
    // Ends start-up when the configured picture is larger than the driver can draw.
    void CheckPictureSize();
    void ConfigureGlobalState();
    void InitShaders();
    void CreateGeometry(std::optional<std::uint32_t> seed = std::nullopt);
    void CreateDebugGeometry();
    void CreateCollisionManager();
    void CreateScreenQuad();
    void CreateScreenFramebuffer();
    void CreateSkybox();
    void InitCamera();
    // The HUD's font and GL objects; without the font, a warning and no HUD.
    void CreateHud();
    // A dark frame with the game's name (once the HUD has its font) on the
    // window, so it never shows garbage or white while start-up goes on.
    void ShowStartScreen();
    // The start screen into the window's back buffer, without the swap.
    void DrawStartScreen();
    // The loop's first frame, with the start-up's steps logged once it is shown.
    void RenderFirstFrame();
    // Draws every lighting program the level needs once, off screen, from the
    // camera's place (see SceneDrawing::WarmUp).
    void WarmUpDrawing();

    // The level's life (LevelLife.cpp).
    // Puts the current level's boxes and targets into the world's collision
    // world and starts the game afresh on them.
    void InitCollision();
    void CleanUpCollision();
    // The room meshes, the target models and what drawing the rooms needs, for
    // the rooms the world has just built.
    void PrepareLevelDrawing();

    // The frame, one function per step.
    // The off-screen picture takes the window's framebuffer size, times the
    // render scale, when either changed.
    void FollowWindowSize();
    // The size the scene is drawn at for a window picture, at the scale the
    // settings ask for (or the one adapting to their frame rate).
    PictureSize ScenePicture(const PictureSize& windowPicture);
    // Feeds the time since the last frame to an adapting render scale.
    void MeasureFrame();
    // The world's frame: by the frame input (or the driver), then its time and
    // free flight into the frame's state.
    void StepWorld(FrameState& frame);
    void UpdateSounds(const FrameState& frame);
    void ComputeLightOffset(FrameState& frame);
    void RenderShadowMaps(const FrameState& frame);
    void CountShadowMaps();
    void BeginScenePass();
    void ComputeCameraMatrices(FrameState& frame);
    // Ages the marks shots left on walls and draws them over the rooms.
    void DrawImpactMarks(const FrameState& frame);
    // The frame's end over the scene picture the off-screen target still holds.
    void ShowStillScene(const FrameState& frame);
    // The crosshair, and the mark of a hit around it while it lasts.
    void DrawDebugOverlay(const FrameState& frame);
    void PresentScreen();
    // Follows the game and draws the HUD over the window, in window pixels.
    void DrawHud(const FrameState& frame);
    void EndFrame();

    // Declared first, so it goes last: the owners below free GL objects, which
    // needs the context the window holds.
    GameWindow window;
    ProgramTable shaders;
    ScreenTarget screenTarget;
    ShadowMaps shadowMaps;
    SceneDrawing sceneDrawing{shaders};
    DebugDrawing debugDrawing;
    // The start band and the goal signs of the level.
    WayMarkDrawing wayMarks;
    // Drawn over the presented picture; F1 shows and hides it. Hears the game.
    HudOverlay hud;
    // The marks of shots that ended on walls: what the game told, and their drawing.
    Game::ImpactMarks impactMarks;
    ImpactMarkDrawing impactMarkDrawing;

    // Unset: GLFW's clock and nothing held.
    std::function<double()> timeSource;
    std::function<bool(World::Action)> actionHeld;
    std::function<void(World::GameWorld&)> frameDriver;
    std::optional<std::uint32_t> firstSeed;

    Audio::GameSounds* sounds = nullptr;

    FrameProbes probes;
    // The fraction of the window the scene is drawn at, fixed or adapting to a
    // frame rate; taken from the settings every frame.
    RenderScale renderScale;

    World::GameWorld& world;
    Game::GameSession& game;
    std::uint32_t hitMarkerModel = 0;
    std::int32_t debugLightModel = 0;
    std::string windowTitle;
    // Whether the last frame's scene picture is still in the off-screen target.
    StillScene stillScene;
    bool lastFrameStill = false;
    // When the last frame began, by the wall clock: what the render scale adapts
    // to, whatever clock the game itself runs on.
    std::chrono::steady_clock::time_point lastFrameStart{};
};

} // namespace oru::quor::Renderer::OpenGL
