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

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace oru::quor::Collision {
class CollisionManager;
}

namespace oru::quor::Audio {
class GameSounds;
}

namespace oru::quor::Renderer::OpenGL {

class Camera;

// The one renderer: the frame loop and the level's life (build, F5, collision
// world), composed of owners with one role each: the window, the program table,
// the off-screen target, the rooms' shadow maps, the scene's drawing, the debug
// drawing and the HUD. The game's rules are the game session's: the frame loop
// moves the player, hands what the player touched to the game and draws what
// the game holds.
//
// Start-up failures that leave nothing to show (no GLFW, no window, no GL entry
// points, a picture larger than the driver draws, an incomplete off-screen
// target, a missing sky face) are reported and end the process with exit code 1
// where they happen.
class OpenGLRenderer {
  public:
    // Touches neither GLFW nor GL; its log entry is the first of every run. The
    // game must outlive the renderer.
    explicit OpenGLRenderer(Game::GameSession& game);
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
    // F5: throws the level away and builds a new one, in this order: collision
    // world, rooms, then the new level, its collision world, the debug geometry
    // and the camera (the same camera object, reset). The game starts afresh on it.
    void RecreateGeometry();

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

    // Follows the camera every frame and hears the footsteps; null: silence. The
    // sounds must stay until they are unset or the frames end.
    void SetSounds(Audio::GameSounds* frameSounds);
    // Where the frame takes its time (seconds) and the movement keys; empty, GLFW's
    // clock and the window's keys. Something other than a person can then play: a
    // scripted player holds keys, and a fixed clock gives any frame time. The
    // game's clock runs on the same time.
    void SetFrameInput(std::function<double()> clock, std::function<bool(int key)> keyHeld);

  private:
    // Tests and benches drive single steps of start-up and of the level's life,
    // reach the parts and turn the frame's probes.
    friend class RendererParts;

    // Marks the level's target with the id the game registered as hit: it stops
    // swinging and is drawn hit.
    class LevelTargetMarker : public Game::GameListener {
      public:
        void OnTargetHit(std::int32_t id) override;
    };

    // Steps of Initialize, in their order.
    void InitGLFW();
    void InitGlew();
    // Ends start-up when the configured picture is larger than the driver can draw.
    void CheckPictureSize();
    void ConfigureGlobalState();
    void InitShaders();
    void CreateGeometry();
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
    // Puts the current level's boxes and targets into the collision world and
    // starts the game afresh on them.
    void InitCollision();
    void CleanUpCollision();

    // The frame, one function per step.
    // The off-screen picture takes the window's framebuffer size, times the
    // render scale, when either changed.
    void FollowWindowSize();
    // The size the scene is drawn at for a window picture, at the scale the
    // settings ask for (or the one adapting to their frame rate).
    PictureSize ScenePicture(const PictureSize& windowPicture);
    // Feeds the time since the last frame to an adapting render scale.
    void MeasureFrame();
    void UpdateTiming(FrameState& frame);
    void TestPlayerCollision(const FrameState& frame);
    // Keyboard movement of one frame, sliding along what the player touches. The
    // frame's contact test has already run at the camera; the movement is cut into
    // short steps with a new test before each further one, so walls hold at any
    // frame rate. What the player overlaps on the way goes to the game.
    void MovePlayer(const FrameState& frame);
    void UpdateSounds(const FrameState& frame);
    void ComputeLightOffset(FrameState& frame);
    void MoveTargets(const FrameState& frame);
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

    std::unique_ptr<Collision::CollisionManager> collisionManager;
    std::unique_ptr<Camera> camera;

    // Unset: GLFW's clock and the window's keys.
    std::function<double()> timeSource;
    std::function<bool(int key)> keyPoller;
    // The time of the last frame, by timeSource.
    float lastFrame = 0.0f;

    Audio::GameSounds* sounds = nullptr;

    FrameProbes probes;
    // The fraction of the window the scene is drawn at, fixed or adapting to a
    // frame rate; taken from the settings every frame.
    RenderScale renderScale;

    Game::GameSession& game;
    LevelTargetMarker targetMarker;
    std::uint32_t hitMarkerModel = 0;
    std::int32_t debugLightModel = 0;
    std::string windowTitle;
    float deltaTime = 0.0f;
    // Whether the last frame's scene picture is still in the off-screen target.
    StillScene stillScene;
    bool lastFrameStill = false;
    // When the last frame began, by the wall clock: what the render scale adapts
    // to, whatever clock the game itself runs on.
    std::chrono::steady_clock::time_point lastFrameStart{};
};

} // namespace oru::quor::Renderer::OpenGL
