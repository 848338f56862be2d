#include "app/InputBindings.h"

#include "app/GameContext.h"
#include "app/MenuActions.h"
#include "collision/CollisionManager.h"
#include "collision/RoomBoxes.h"
#include "config/Settings.h"
#include "world/Camera.h"

#include "audio/SoundCues.h"
#include "support/RendererParts.h"
#include "support/WorldParts.h"
#include "support/SoundLog.h"
#include "support/TestGame.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using oru::quor::BoolSetting;
using oru::quor::FloatSetting;
using oru::quor::RenderToggle;
using oru::quor::Settings;
using oru::quor::App::ApplySetting;
using oru::quor::App::GameContext;
using oru::quor::App::KeyCallback;
using oru::quor::Renderer::OpenGL::RendererParts;
using namespace oru::quor::Testing;

// The game of this test process, its input installed on the hidden window as
// main installs it on the game's. Never destroyed: the window is the process's
// shared hidden context. Each case gives it the camera and world it needs.
TestGame& InputGame()
{
    static TestGame& run = *new TestGame("input-tests-history.csv");
    if (run.renderer.WindowHandle() == nullptr) {
        GLFWwindow* window = UseHiddenGlContext();
        RendererParts(run.renderer).window.handle = window;
        oru::quor::App::InstallInputCallbacks(window, run.context);
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    }
    return run;
}

GLFWwindow* Window()
{
    return InputGame().renderer.WindowHandle();
}

void Press(int key, int action = GLFW_PRESS)
{
    KeyCallback(Window(), key, 0, action, 0);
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
        Press(b.key);
        EXPECT_TRUE(settings.renderToggles.at(b.toggle));
        // Holding the key repeats and finally releases it: neither flips again.
        Press(b.key, GLFW_REPEAT);
        Press(b.key, GLFW_RELEASE);
        EXPECT_TRUE(settings.renderToggles.at(b.toggle));
        Press(b.key);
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
        Press(GLFW_KEY_F12);
        modes.push_back(settings.shadowMode);
    }
    EXPECT_EQ(modes, (std::vector<std::uint32_t>{3, 0, 1, 2}));

    const auto before = settings.renderToggles;
    for (int key : {GLFW_KEY_F1, GLFW_KEY_F4, GLFW_KEY_W, GLFW_KEY_SPACE}) {
        Press(key);
    }
    EXPECT_EQ(settings.renderToggles, before);
    EXPECT_EQ(settings.shadowMode, 2u);
}

// The volume the menu turns reaches the sounds that play through the game's
// context; with none playing (before the sound is on, after it is off) the
// setting is only stored.
TEST(InputBindings, AVolumeSettingReachesThePlayingSoundsOnly)
{
    auto& settings = Settings::Instance();
    settings.ResetToDefaults();
    settings.fileName = "input-tests-volume.cfg";
    GameContext& context = InputGame().context;
    SoundLog sounds;
    context.sounds = &sounds;
    settings.floatSettings[FloatSetting::SoundVolume] = 0.25f;
    ApplySetting(context, "snd_volume");
    settings.boolSettings[BoolSetting::SoundEnabled] = false;
    ApplySetting(context, "snd_enabled");
    context.sounds = nullptr;
    settings.floatSettings[FloatSetting::SoundVolume] = 0.5f;
    ApplySetting(context, "snd_volume");
    EXPECT_EQ(sounds.lines, (std::vector<std::string>{"volume 0.250000 on", "volume 0.250000 off"}));
    std::filesystem::remove(settings.fileName);
    settings.ResetToDefaults();
}

TEST(InputBindings, EscapeAsksTheWindowToCloseAndMouseLookTurnsTheSharedCamera)
{
    GLFWwindow* window = Window();
    ASSERT_NE(window, nullptr);
    Press(GLFW_KEY_ESCAPE, GLFW_RELEASE);
    EXPECT_FALSE(glfwWindowShouldClose(window));
    Press(GLFW_KEY_ESCAPE);
    EXPECT_TRUE(glfwWindowShouldClose(window));
    glfwSetWindowShouldClose(window, GLFW_FALSE);

    using oru::quor::Renderer::OpenGL::Camera;
    auto& camera = oru::quor::World::WorldParts(InputGame().world).camera;
    camera = std::make_unique<Camera>(glm::vec3(0.0f), glm::vec3(0, 1, 0), 0.0f, 0.0f, 60.0f);
    // Until the window has the focus the pointer passes over it and turns nothing;
    // the focus captures the cursor, whose first position is only the reference.
    oru::quor::App::CursorPositionCallback(window, 300.0, 100.0);
    oru::quor::App::CursorPositionCallback(window, 900.0, 100.0);
    EXPECT_FLOAT_EQ(camera->yaw, 0.0f);
    oru::quor::App::WindowFocusCallback(window, GLFW_TRUE);
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
    oru::quor::App::CursorPositionCallback(window, 100.0, 100.0);
    oru::quor::App::CursorPositionCallback(window, 1300.0, 100.0);
    EXPECT_FLOAT_EQ(camera->yaw, 90.0f);
    InputGame().context.hadFocus = false;
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    oru::quor::App::ScrollCallback(window, 0.0, 5.0);
    EXPECT_EQ(camera->fov, 60.0f);

    Press(GLFW_KEY_F6);
    const std::string report = camera->GetParametersReport();
    const std::string log = ReadLog();
    const auto at = log.find(std::string(report).append("\n"));
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_TRUE(at == 0 || log[at - 1] == '\n') << "F6 logs the camera report without date";
    camera.reset();
}

// A collision world with one target straight ahead of the renderer's camera, in
// a game that has started, reached by the callbacks through the game context.
class ShootingTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        using oru::quor::Renderer::OpenGL::Camera;
        oru::quor::World::WorldParts parts(InputGame().world);
        InputGame().game.BeginLevel({0}, 1, 1);
        stats.started = true;
        parts.collisionManager = std::make_unique<oru::quor::Collision::CollisionManager>();
        manager = parts.collisionManager.get();
        manager->Init();
        oru::quor::Collision::AddTargetBox(*manager->world, {0, 0, -5}, {1, 1, 1}, 0, targetBoxes);
        // Yaw 270 looks along -z.
        parts.camera = std::make_unique<Camera>(glm::vec3(0.0f), glm::vec3(0, 1, 0), 270.0f, 0.0f, 60.0f);
    }
    void TearDown() override
    {
        targetBoxes.clear();
        manager->CleanUp();
        oru::quor::World::WorldParts parts(InputGame().world);
        parts.collisionManager.reset();
        parts.camera.reset();
        InputGame().game.BeginLevel({}, 1, 1);
    }

    static void Button(int button, int action) { oru::quor::App::MouseButtonCallback(Window(), button, action, 0); }
    const std::vector<glm::vec3>& Markers() { return InputGame().game.HitMarkers(); }

    oru::quor::Game::GameStats& stats = InputGame().game.MutableStats();
    oru::quor::Collision::CollisionManager* manager = nullptr;
    oru::quor::Collision::CollisionBoxList targetBoxes;
};

TEST_F(ShootingTest, OnlyALeftPressShoots)
{
    Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    EXPECT_EQ(stats.shotCount, 1);
    EXPECT_EQ(stats.hitCount, 1);
    EXPECT_TRUE(stats.targets[0].hit);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_NEAR(Markers()[0].z, -4.5f, 1e-5f);

    Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    Button(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    Button(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS);
    EXPECT_EQ(stats.shotCount, 1);
    EXPECT_EQ(Markers().size(), 1u);
}

TEST_F(ShootingTest, APressIsHeardFromTheCameraAndANewLevelPlaysItsCueWhileTheCuesLive)
{
    SoundLog sounds;
    {
        const oru::quor::Audio::SoundCues cues(InputGame().game, sounds);
        InputGame().renderer.PlayerCamera()->position = glm::vec3(0.0f, 0.25f, 0.0f);
        Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        InputGame().game.AnnounceNewLevel();
    }
    Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    // The level's one target is its last.
    EXPECT_EQ(sounds.lines,
              (std::vector<std::string>{"shot 0.00 0.25 0.00", "hit 0.00 0.25 -4.50", "last target", "new level"}));
}

// Tab pauses the game in the menu: clicks, keys and the pointer are the menu's,
// the sounds hold, and Escape from the first page goes back to play. Losing the
// focus opens it too, once the window has had the focus.
TEST_F(ShootingTest, TheMenuPausesTheGameAndTakesTheInputUntilItCloses)
{
    SoundLog sounds;
    const oru::quor::Audio::SoundCues cues(InputGame().game, sounds);
    auto& camera = *InputGame().renderer.PlayerCamera();
    auto& menu = InputGame().renderer.Hud().menu;
    Press(GLFW_KEY_TAB);
    ASSERT_TRUE(menu.IsOpen());
    EXPECT_TRUE(InputGame().game.Paused());
    Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    oru::quor::App::CursorPositionCallback(Window(), 100.0, 100.0);
    oru::quor::App::CursorPositionCallback(Window(), 900.0, 300.0);
    Press(GLFW_KEY_F2);
    EXPECT_EQ(stats.shotCount, 0);
    EXPECT_FLOAT_EQ(camera.yaw, 270.0f);
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_DOWN, GLFW_REPEAT);
    EXPECT_EQ(menu.Selected(), 2u) << "arrows repeat in the menu";
    Press(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_FALSE(glfwWindowShouldClose(Window())) << "Escape on the first page closes the menu, not the game";
    EXPECT_FALSE(InputGame().game.Paused());
    // The first position after the capture is only the reference.
    oru::quor::App::CursorPositionCallback(Window(), 5000.0, 100.0);
    EXPECT_FLOAT_EQ(camera.yaw, 270.0f);
    Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    EXPECT_EQ(stats.shotCount, 1);

    oru::quor::App::HandleFocus(InputGame().context, false);
    EXPECT_FALSE(menu.IsOpen()) << "a window that never had the focus loses none";
    oru::quor::App::HandleFocus(InputGame().context, true);
    oru::quor::App::HandleFocus(InputGame().context, false);
    EXPECT_TRUE(menu.IsOpen());
    Press(GLFW_KEY_TAB);
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(sounds.lines, (std::vector<std::string>{"paused", "resumed", "shot 0.00 0.00 0.00", "hit 0.00 0.00 -4.50",
                                                      "last target", "paused", "resumed"}));
    const std::string log = ReadLog();
    EXPECT_NE(log.find("Menu opened"), std::string::npos);
    EXPECT_NE(log.find("Menu closed"), std::string::npos);
    InputGame().context.hadFocus = false;
    glfwSetInputMode(Window(), GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}

TEST_F(ShootingTest, F2ClearsMarkersAndCountsAndF3ReportsTheRest)
{
    Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    Button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    ASSERT_EQ(Markers().size(), 2u);
    ASSERT_TRUE(stats.allTargetsHit);

    Press(GLFW_KEY_F2);
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(stats.shotCount, 0);
    EXPECT_EQ(stats.hitCount, 0);
    // What was hit stays hit, and so does the game's progress.
    EXPECT_TRUE(stats.targets[0].hit);
    EXPECT_TRUE(stats.allTargetsHit);
    EXPECT_TRUE(stats.started);

    ::testing::internal::CaptureStdout();
    Press(GLFW_KEY_F3);
    Press(GLFW_KEY_F3, GLFW_RELEASE);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string prefix = "Game Stats Hit Ration: 0/0 Target Completion Ratio: 1/1 Completed: yes Time: ";
    ASSERT_EQ(out.rfind(prefix, 0), 0u) << out;
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // The same line in the log, without date and time, after the plain F2 entry.
    const std::string log = ReadLog();
    const auto reset = log.rfind("\nClear Hits / Reset Game Stats\n");
    ASSERT_NE(reset, std::string::npos) << log;
    EXPECT_NE(log.find("\n" + out, reset), std::string::npos) << log;
}

} // namespace
