#pragma once

#include "support/RendererParts.h"
#include "config/Settings.h"
#include "level/Scene.h"
#include "render/OpenGLRenderer.h"
#include "world/GameWorld.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oru::quor::Testing {

// True when every entry ends a log line, in this order.
inline bool LoggedInOrder(const std::string& log, const std::vector<std::string>& entries)
{
    std::size_t at = 0;
    for (const std::string& entry : entries) {
        at = log.find(" " + entry + "\n", at);
        if (at == std::string::npos) {
            ADD_FAILURE() << "missing or out of order: " << entry;
            return false;
        }
    }
    return true;
}

// One hidden, fully initialized renderer per test process (its window, programs,
// screen target, sky and a level), found again by every case. Each case starts
// from default settings with a small picture and an empty scene.
class LevelRendererTest : public ::testing::Test {
  public:
    // A room's shadow map is the renderer's, under the room's index in the scene.
    static std::size_t RoomIndex(const Level::SceneRoom& room)
    {
        return static_cast<std::size_t>(&room - Level::Scene::Instance().rooms.data());
    }
    static Renderer::OpenGL::ShadowMap& MapOf(const Level::SceneRoom& room)
    {
        return Parts().shadowMaps.At(RoomIndex(room));
    }
    // The room's shadow pass, as the frame renders it (see ShadowMaps::RenderRoom).
    static void
    ShadowPass(const Level::SceneRoom& room, std::uint32_t program, const glm::vec3& offset,
               const Renderer::OpenGL::ShadowMapUpdate& update = Renderer::OpenGL::ShadowMapUpdate::Everything(),
               std::uint32_t faceProgram = 0)
    {
        Parts().shadowMaps.RenderRoom(RoomIndex(room), program, offset, update, faceProgram);
    }

  protected:
    static constexpr std::uint32_t screenWidth = 320;
    static constexpr std::uint32_t screenHeight = 180;

    // The renderer is made once and kept to the end of the process: the texture
    // cache and the model registry outlive a suite, and their names belong to
    // this one context. It is never deleted, so at exit the registry still finds
    // its context and nothing logs after the logger is gone.
    static void SetUpTestSuite()
    {
        if (renderer) {
            return;
        }
        UseDefaultSettings();
        ASSERT_EQ(glfwInit(), GLFW_TRUE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        game = new Game::GameSession("level-tests-history.csv");
        world = new World::GameWorld(*game);
        renderer = new Renderer::OpenGL::OpenGLRenderer(*world);
        renderer->Initialize();
    }

    // Rooms hold GL objects: they go while the context still exists.
    static void TearDownTestSuite() { Level::Scene::Instance().rooms.clear(); }

    void SetUp() override
    {
        ASSERT_NE(renderer, nullptr);
        Level::Scene::Instance().rooms.clear();
        UseDefaultSettings();
        logMark = ReadLog().size();
    }

    void TearDown() override { Level::Scene::Instance().rooms.clear(); }

    static void UseDefaultSettings()
    {
        Settings& settings = Settings::Instance();
        settings.ResetToDefaults();
        settings.intSettings[IntSetting::ScreenWidth] = screenWidth;
        settings.intSettings[IntSetting::ScreenHeight] = screenHeight;
        settings.intSettings[IntSetting::RngMode] = 1;
        settings.intSettings[IntSetting::RngSeed] = 1234;
    }

    // A level from the stored seed, as start-up builds it.
    static void BuildLevel(std::uint32_t seed)
    {
        Settings::Instance().intSettings[IntSetting::RngSeed] = seed;
        Parts().CreateGeometry();
    }

    // The renderer's parts, probes and single steps.
    static Renderer::OpenGL::RendererParts Parts() { return Renderer::OpenGL::RendererParts(*renderer); }

    // What was logged since the case began.
    std::string NewLog() const { return ReadLog().substr(logMark); }

    static Level::Scene& TheScene() { return Level::Scene::Instance(); }

    static inline Game::GameSession* game = nullptr;
    static inline World::GameWorld* world = nullptr;
    static inline Renderer::OpenGL::OpenGLRenderer* renderer = nullptr;
    std::size_t logMark = 0;
};

} // namespace oru::quor::Testing
