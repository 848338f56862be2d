#include "app/InputBindings.h"

#include "config/Settings.h"
#include "render/Camera.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using oru::quor::RenderToggle;
using oru::quor::Settings;
using oru::quor::App::KeyCallback;
using namespace oru::quor::Testing;

void Press(GLFWwindow* window, int key, int action = GLFW_PRESS)
{
    KeyCallback(window, key, 0, action, 0);
}

TEST(InputBindings, FunctionKeysFlipTheirSwitchOncePerPress)
{
    auto& settings = Settings::Instance();
    settings.ResetToDefaults();
    struct Binding {
        int key;
        RenderToggle toggle;
    };
    for (const Binding b :
         {Binding{GLFW_KEY_F7, RenderToggle::FreeFly}, Binding{GLFW_KEY_F8, RenderToggle::ShowLights},
          Binding{GLFW_KEY_F9, RenderToggle::AnimateLights}, Binding{GLFW_KEY_F10, RenderToggle::DebugDraw},
          Binding{GLFW_KEY_F11, RenderToggle::NormalMapping}}) {
        SCOPED_TRACE(b.key);
        ASSERT_FALSE(settings.renderToggles.at(b.toggle));
        Press(nullptr, b.key);
        EXPECT_TRUE(settings.renderToggles.at(b.toggle));
        // Holding the key repeats and finally releases it: neither flips again.
        Press(nullptr, b.key, GLFW_REPEAT);
        Press(nullptr, b.key, GLFW_RELEASE);
        EXPECT_TRUE(settings.renderToggles.at(b.toggle));
        Press(nullptr, b.key);
        EXPECT_FALSE(settings.renderToggles.at(b.toggle));
    }
}

TEST(InputBindings, F12CyclesTheShadowModeAndOtherKeysDoNothing)
{
    auto& settings = Settings::Instance();
    settings.ResetToDefaults();
    ASSERT_EQ(settings.shadowMode, 2u);
    std::vector<std::uint32_t> modes;
    for (int i = 0; i < 4; ++i) {
        Press(nullptr, GLFW_KEY_F12);
        modes.push_back(settings.shadowMode);
    }
    EXPECT_EQ(modes, (std::vector<std::uint32_t>{3, 0, 1, 2}));

    const auto before = settings.renderToggles;
    for (int key : {GLFW_KEY_F1, GLFW_KEY_F4, GLFW_KEY_W, GLFW_KEY_SPACE}) {
        Press(nullptr, key);
    }
    EXPECT_EQ(settings.renderToggles, before);
    EXPECT_EQ(settings.shadowMode, 2u);
}

TEST(InputBindings, EscapeAsksTheWindowToCloseAndMouseLookTurnsTheSharedCamera)
{
    GLFWwindow* window = UseHiddenGlContext();
    ASSERT_NE(window, nullptr);
    Press(window, GLFW_KEY_ESCAPE, GLFW_RELEASE);
    EXPECT_FALSE(glfwWindowShouldClose(window));
    Press(window, GLFW_KEY_ESCAPE);
    EXPECT_TRUE(glfwWindowShouldClose(window));

    using oru::quor::Renderer::OpenGL::Camera;
    oru::quor::App::inputCamera = std::make_shared<Camera>(glm::vec3(0.0f), glm::vec3(0, 1, 0), 0.0f, 0.0f, 60.0f);
    oru::quor::App::CursorPositionCallback(window, 100.0, 100.0); // first event: reference only
    oru::quor::App::CursorPositionCallback(window, 1300.0, 100.0);
    EXPECT_FLOAT_EQ(oru::quor::App::inputCamera->yaw, 90.0f);
    oru::quor::App::ScrollCallback(window, 0.0, 5.0);
    EXPECT_EQ(oru::quor::App::inputCamera->fov, 60.0f);

    Press(window, GLFW_KEY_F6);
    const std::string report = oru::quor::App::inputCamera->GetParametersReport();
    const std::string log = ReadLog();
    const auto at = log.find(std::string(report).append("\n"));
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_TRUE(at == 0 || log[at - 1] == '\n') << "F6 logs the camera report without date";
    oru::quor::App::inputCamera.reset();
}

} // namespace
