#pragma once

#include "render/Cubemap.h"
#include "render/HudOverlay.h"
#include "render/RoomPortals.h"
#include "resources/Shader.h"

#include "oru/pcg/LevelBoundingBox.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct GLFWwindow;

namespace oru::quor::Collision {
class CollisionManager;
}

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Audio {
class GameSounds;
}

namespace oru::quor::Renderer::OpenGL {

class Camera;

enum class ShaderProgram : std::uint32_t {
    Basic = 0,
    Screen = 1,
    Skybox = 2,
    DebugLight = 3,
    Simple = 4,
    MaterialMaps = 5,
    ShadowsDepth = 6,
    // One cube face without the geometry stage, for regions of faces.
    ShadowsDepthFace = 7,
};

enum class GeometryId : std::uint32_t { ScreenQuad = 1, SkyboxCube = 2 };

// The one renderer: window, context, long-lived GL objects, shader table, camera,
// collision manager and the frame loop.
//
// Start-up failures that leave nothing to show (no GLFW, no window, no GL entry
// points, an incomplete off-screen target, a missing sky face) are reported and
// end the process with exit code 1 where they happen.
class OpenGLRenderer {
  public:
    // Touches neither GLFW nor GL; its log entry is the first of every run.
    OpenGLRenderer();
    // Deletes the vertex arrays and buffers it owns, then terminates GLFW.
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
    // The window's framebuffer changed size.
    static void ResizeViewport(int width, int height);

    // Steps of Initialize, in their order.
    void InitGLFW();
    void InitGlew();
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

    std::uint32_t screenFramebuffer = 0;
    std::uint32_t screenColorTexture = 0;
    std::int32_t debugLightModel = 0;
    Cubemap skybox;
    std::string windowTitle;
    oru::pcg::LevelBoundingBox levelBoundingBox;
    // The crosshair of the debug overlay: one centre point and four line segments.
    std::uint32_t debugPointVAO = 0;
    std::uint32_t debugPointVBO = 0;
    std::uint32_t debugLineVAO = 0;
    std::uint32_t debugLineVBO = 0;
    GLFWwindow* window = nullptr;
    std::unordered_map<GeometryId, std::uint32_t> vbos;
    std::unordered_map<GeometryId, std::uint32_t> vaos;
    std::unordered_map<ShaderProgram, Resources::Shader> shaders;
    std::shared_ptr<Collision::CollisionManager> collisionManager;
    std::shared_ptr<Camera> camera;
    float deltaTime = 0.0f;
    float lastFrame = 0.0f;

    // Where the frame takes its time (seconds) and the movement keys; unset, GLFW's
    // clock and glfwGetKey on the window. Something other than a person can then
    // play: a scripted player holds keys, and a fixed clock gives any frame time.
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
    };
    bool fencePasses = false;
    PassTimes passTimes;
    // A room's shadow map is rendered again only when the room can be seen and
    // something the map shows has changed. Set, every lit room's map is rendered
    // every frame, and rooms out of view are drawn too: the same picture, slower;
    // kept to compare against.
    bool renderEveryShadowMap = false;
    // Drawn over the presented picture; F1 shows and hides it.
    HudOverlay hud;
    // Ordinary rooms of the floors the renderer builds.
    int ordinaryRoomCount = 10;

  private:
    // Per-frame values shared by the passes of one frame.
    struct Frame {
        float currentFrame = 0.0f;
        glm::vec3 lightOffset{0.0f};
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
    };

    // The frame, one function per step.
    void UpdateTiming(Frame& frame);
    void TestPlayerCollision();
    void MovePlayer();
    void UpdateSounds();
    void ClearWindow();
    void ComputeLightOffset(Frame& frame);
    void MoveTargets(const Frame& frame);
    void RenderShadowMaps(const Frame& frame);
    void BeginScenePass();
    void ComputeCameraMatrices(Frame& frame);
    void SetFrameUniforms(const Frame& frame);
    // Marks the rooms whose drawing can reach the frame's picture.
    void FindRoomsInView(const Frame& frame);
    void DrawRooms(const Frame& frame);
    // Within DrawRooms, after the room's meshes: its targets, lit by the room's
    // lights at lightPositions, then (with DebugDraw) the room's collision boxes.
    void DrawRoomTargets(const Level::SceneRoom& room, const Frame& frame,
                         const std::vector<glm::vec3>& lightPositions);
    void DrawRoomCollisionBoxes(const Level::SceneRoom& room, const Frame& frame);
    void DrawHitMarkers(const Frame& frame);
    void DrawLightMarkers(const Frame& frame);
    void DrawDebugOverlay(const Frame& frame);
    void DrawSkybox(const Frame& frame);
    void PresentScreen();
    // Follows the game and draws the HUD over the window, in window pixels.
    void DrawHud(const Frame& frame);
    void EndFrame();
    void CleanUpCollision();

    void CreateDebugOverlay();

    RoomPortals roomPortals;
    std::vector<std::uint8_t> roomsInView;  // per scene room, this frame
    std::vector<std::size_t> roomDrawOrder; // scene indices, nearest room first
    const Resources::Shader& Program(ShaderProgram key) const { return shaders.at(key); }
    // The lighting program (Basic or MaterialMaps) for this frame's shadow mode
    // and normal mapping: the program's source built with those switches fixed,
    // on first use. The literal way, or a program of the table that did not
    // link, uses the table's program.
    const Resources::Shader& LightingProgram(ShaderProgram key);
    std::unordered_map<std::uint32_t, Resources::Shader> lightingVariants;
};

} // namespace oru::quor::Renderer::OpenGL
