#pragma once

#include "render/DebugDrawing.h"
#include "render/FrameState.h"
#include "render/GameWindow.h"
#include "render/Programs.h"
#include "render/RenderScale.h"
#include "render/SceneDrawing.h"
#include "render/ScreenTarget.h"
#include "render/ShadowMaps.h"
#include "render/HudOverlay.h"

#include "oru/pcg/LevelBoundingBox.h"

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
// world), composed of owners with one role each: the window and its input
// hookup, the program table, the off-screen target, the rooms' shadow maps, the
// scene's drawing and the debug drawing.
//
// Start-up failures that leave nothing to show (no GLFW, no window, no GL entry
// points, a picture larger than the driver draws, an incomplete off-screen
// target, a missing sky face) are reported and end the process with exit code 1
// where they happen.
class OpenGLRenderer {
  public:
    // Touches neither GLFW nor GL; its log entry is the first of every run.
    OpenGLRenderer();
    // Logs its end; the owners then free what they hold, the window last, which
    // terminates GLFW.
    ~OpenGLRenderer();

    OpenGLRenderer(const OpenGLRenderer&) = delete;
    OpenGLRenderer& operator=(const OpenGLRenderer&) = delete;

    void SetWindowTitle(std::string title);
    void Initialize();
    // The frame loop; returns once the window has been asked to close.
    void Render();
    // One frame of the loop, from taking the time to polling events.
    void RenderFrame();
    // Keyboard movement of one frame, sliding along what the player touches. The
    // frame's contact test has already run at the camera; the movement is cut into
    // short steps with a new test before each further one, so walls hold at any
    // frame rate.
    void ProcessInput();

    // Four tab-indented lines: vendor, version, renderer, shading language version.
    static std::string GetOpenGLDetails();
    // The window's framebuffer changed size (the input callback finds the
    // renderer through the window's user pointer). The picture keeps its
    // configured size; the next frame's passes set their own viewports.
    void ResizeViewport(int width, int height);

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

    // F5: throws the level away and builds a new one, in this order: statistics,
    // collision world, rooms, then CreateGeometry, InitCollision,
    // CreateDebugGeometry and InitCamera (the same camera object, reset).
    void RecreateGeometry();
    // Puts the current level's boxes and targets into the collision world.
    void InitCollision();

    // Declared first, so it goes last: the owners below free GL objects, which
    // needs the context the window holds.
    GameWindow window;
    ProgramTable shaders;
    ScreenTarget screenTarget;
    ShadowMaps shadowMaps;
    SceneDrawing sceneDrawing{shaders};
    DebugDrawing debugDrawing;

    std::int32_t debugLightModel = 0;
    std::string windowTitle;
    oru::pcg::LevelBoundingBox levelBoundingBox;
    std::shared_ptr<Collision::CollisionManager> collisionManager;
    std::shared_ptr<Camera> camera;
    float deltaTime = 0.0f;
    float lastFrame = 0.0f;
    // When the last frame began, by the wall clock: what the render scale adapts
    // to, whatever clock the game itself runs on.
    std::chrono::steady_clock::time_point lastFrameStart{};

    // Where the frame takes its time (seconds) and the movement keys; unset, GLFW's
    // clock and the window's keys. Something other than a person can then play: a
    // scripted player holds keys, and a fixed clock gives any frame time.
    std::function<double()> timeSource;
    std::function<bool(int key)> keyPoller;

    // Follows the camera every frame and hears the footsteps; null: silence.
    Audio::GameSounds* sounds = nullptr;

    // Seconds spent in the passes of the last frame, taken only while fencePasses
    // is set: the GL work is finished after each pass so its cost lands in it.
    struct PassTimes {
        double shadow = 0.0;
        double scene = 0.0;
        double skybox = 0.0;
        double present = 0.0;
        std::size_t shadowMapsRendered = 0;
        std::size_t shadowFacesRendered = 0;
        // Rendered ahead: faces no view has needed yet, and faces out of view.
        std::size_t shadowFacesPrepared = 0;
    };
    bool fencePasses = false;
    PassTimes passTimes;
    // A room's shadow map is rendered again only when the room can be seen and
    // something the map shows has changed. Set, every lit room's map is rendered
    // every frame, and rooms out of view are drawn too: the same picture, slower;
    // kept to compare against.
    bool renderEveryShadowMap = false;
    // The fraction of the window the scene is drawn at, fixed or adapting to a
    // frame rate; taken from the settings every frame.
    RenderScale renderScale;
    // Drawn over the presented picture; F1 shows and hides it.
    HudOverlay hud;
    // Ordinary rooms of the floors the renderer builds.
    int ordinaryRoomCount = 10;

  private:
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
    void MovePlayer(const FrameState& frame);
    void MoveBy(bool freeFly);
    void UpdateSounds(const FrameState& frame);
    void ClearWindow();
    void ComputeLightOffset(FrameState& frame);
    void MoveTargets(const FrameState& frame);
    void RenderShadowMaps(const FrameState& frame);
    void CountShadowMaps();
    void BeginScenePass();
    void ComputeCameraMatrices(FrameState& frame);
    void DrawDebugOverlay();
    void PresentScreen();
    // Follows the game and draws the HUD over the window, in window pixels.
    void DrawHud(const FrameState& frame);
    void EndFrame();
    void CleanUpCollision();
};

} // namespace oru::quor::Renderer::OpenGL
