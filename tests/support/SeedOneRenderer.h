#pragma once

#include "config/Settings.h"
#include "game/GameSession.h"
#include "render/OpenGLRenderer.h"
#include "world/GameWorld.h"

#include <GL/glew.h> // before GLFW, which would bring in gl.h
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>

namespace oru::quor::Testing {

// The fixture of picture tests that draw seed 1's floor through the whole
// renderer in a hidden window: one renderer for the test program, with its
// level, collision world and a clock the test sets, in free flight (the camera
// stays where the test puts it). Never destroyed, so its context outlives every
// object of the level. A test suite calls StartRenderer from SetUpTestSuite.
class SeedOneRenderer : public ::testing::Test {
  protected:
    static void StartRenderer(const std::string& historyFile, int width, int height)
    {
        if (renderer != nullptr) {
            return;
        }
        Settings& settings = Settings::Instance();
        settings.intSettings[IntSetting::ScreenWidth] = static_cast<std::uint32_t>(width);
        settings.intSettings[IntSetting::ScreenHeight] = static_cast<std::uint32_t>(height);
        settings.intSettings[IntSetting::RngMode] = 1;
        settings.intSettings[IntSetting::RngSeed] = 1;
        ASSERT_EQ(glfwInit(), GLFW_TRUE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        game = new Game::GameSession(historyFile);
        world = new World::GameWorld(*game);
        renderer = new Renderer::OpenGL::OpenGLRenderer(*world);
        renderer->Initialize();
        renderer->SetFrameInput([] { return clock; }, [](oru::quor::World::Action) { return false; });
        settings.renderToggles[RenderToggle::FreeFly] = true;
    }

    static inline Game::GameSession* game = nullptr;
    static inline World::GameWorld* world = nullptr;
    static inline Renderer::OpenGL::OpenGLRenderer* renderer = nullptr;
    static inline double clock = 0.0;
};

} // namespace oru::quor::Testing
