#include "BotPlayer.h"
#include "BotRoute.h"

#include "app/InputBindings.h"
#include "collision/GameStats.h"
#include "config/Settings.h"
#include "hud/GameHistory.h"
#include "level/Scene.h"
#include "render/Camera.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <regex>

// Whole games played by a scripted player through the real renderer: its frame
// loop, its collision world and the installed input callbacks.

namespace {

using oru::quor::IntSetting;
using oru::quor::Settings;
using oru::quor::Collision::GameStats;
using oru::quor::Renderer::OpenGL::OpenGLRenderer;
using namespace oru::quor::Testing;

// A small picture and no shadow pass keep the frames cheap on a software rasterizer.
// The frame times are those of a slow machine: fewer frames, and big steps.
constexpr int pictureWidth = 320;
constexpr int pictureHeight = 180;
constexpr float seedRunFrameTime = 0.15f;

// The renderer of this test process, started on the first call with seed and
// moved to a new level by F5 on later calls, as a player would. It is never
// destroyed: its context stays current to the end of the process, so the level
// and the models release their GL names into it, and the driver's own blocks are
// still reachable when the leak check runs.
OpenGLRenderer& GameOnSeed(std::uint32_t seed)
{
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::RngMode] = 1;
    settings.intSettings[IntSetting::RngSeed] = seed;
    settings.shadowMode = 0;

    static OpenGLRenderer& renderer = *new OpenGLRenderer;
    if (renderer.window == nullptr) {
        settings.intSettings[IntSetting::ScreenWidth] = pictureWidth;
        settings.intSettings[IntSetting::ScreenHeight] = pictureHeight;
        // Hidden, so it never covers a window another test takes a picture of;
        // GLFW keeps the hint because InitGLFW finds it initialized.
        glfwInit();
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        renderer.Initialize();
        oru::quor::App::inputCamera = renderer.camera;
        oru::quor::App::inputCollisionManager = renderer.collisionManager;
        oru::quor::App::InstallInputCallbacks(renderer.window);
        // The process ends the game as Escape does, while the log is still open:
        // the loop sees the close flag, draws no frame and releases the world.
        std::atexit([] {
            oru::quor::App::KeyCallback(renderer.window, GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
            renderer.Render();
            oru::quor::App::inputCamera.reset();
            oru::quor::App::inputCollisionManager.reset();
        });
    } else {
        oru::quor::App::KeyCallback(renderer.window, GLFW_KEY_F5, 0, GLFW_PRESS, 0);
    }
    return renderer;
}

std::size_t CountTargets(const std::vector<oru::pcg::Room>& rooms)
{
    std::size_t count = 0;
    for (const auto& room : rooms) {
        count += room.targets.size();
    }
    return count;
}

class BotGame : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(BotGame, HitsEveryTargetAndFinishesInTheGoalRoom)
{
    OpenGLRenderer& renderer = GameOnSeed(GetParam());
    const GameStats& stats = GameStats::GetInstance();
    ASSERT_FALSE(stats.started);
    BotPlayer bot(renderer, seedRunFrameTime);
    const std::vector<oru::pcg::Room> rooms = bot.Rooms();
    const std::vector<BotStep> route = PlanRoute(rooms);
    ASSERT_FALSE(route.empty()) << "no way from the start room to the goal room";
    const std::size_t targets = CountTargets(rooms);
    ASSERT_GT(targets, 0u);

    ::testing::internal::CaptureStdout();
    const bool played = bot.Play(route);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(played) << bot.failure;

    EXPECT_TRUE(stats.finished);
    EXPECT_TRUE(stats.allTargetsHit);
    for (const auto& room : oru::quor::Level::Scene::Instance().rooms) {
        for (const auto& target : room.sceneTargets) {
            EXPECT_TRUE(target.hit);
        }
    }
    EXPECT_EQ(stats.shotCount, bot.clicks);
    EXPECT_EQ(bot.framesOutside, 0) << "first at " << bot.firstOutside.x << ", " << bot.firstOutside.z;

    // "Here you go!" when the start plane was crossed, then the final report.
    const std::string total = std::to_string(targets);
    const std::regex finished("^Here you go!\n(?:.*\n)*Finished!\nHit Ration: (\\d+)/(\\d+) Target Completion Ratio: " +
                              total + "/" + total + " Completed: yes Time: (\\d+\\.\\d{6})\n$");
    std::smatch report;
    ASSERT_TRUE(std::regex_match(out, report, finished)) << out;
    EXPECT_EQ(report[2].str(), std::to_string(bot.clicks));
    EXPECT_GE(std::stoi(report[1].str()), static_cast<int>(targets));
    const std::string log = ReadLog();
    EXPECT_NE(log.find(" Game started\n"), std::string::npos);
    EXPECT_NE(log.find(" Game Finished\nHit Ration: "), std::string::npos);

    // The finished game is the history's last line, and the HUD's panel shows it.
    const oru::quor::Hud::HistoryRead history = oru::quor::Hud::ReadHistory(oru::quor::Hud::historyFileName);
    EXPECT_TRUE(history.warnings.empty());
    ASSERT_FALSE(history.entries.empty());
    const oru::quor::Hud::HistoryEntry& last = history.entries.back();
    EXPECT_EQ(last.seed, GetParam());
    EXPECT_EQ(last.rooms, oru::quor::Level::Scene::Instance().rooms.size());
    EXPECT_EQ(last.shots, static_cast<std::uint32_t>(bot.clicks));
    EXPECT_EQ(std::to_string(last.hits), report[1].str());
    EXPECT_EQ(last.targetsHit, targets);
    EXPECT_EQ(last.targets, targets);
    EXPECT_TRUE(last.completed);
    EXPECT_NEAR(last.seconds, std::stod(report[3].str()), 1e-5);
    ASSERT_TRUE(renderer.hud.state.finish.has_value());
    EXPECT_TRUE(renderer.hud.state.finish->newBest);

    std::cout << "seed " << GetParam() << ": " << targets << " targets, " << bot.clicks << " shots, " << report[3].str()
              << " s, " << bot.frames << " frames\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotGame, ::testing::Values(42u, 7u, 2024u));

// At 0.3 s a frame the player covers 5.25 units a frame, a hundred times a wall's
// thickness; the walls must hold anyway.
TEST(BotGameAtLowFrameRate, NeverLeavesTheFloorPlan)
{
    OpenGLRenderer& renderer = GameOnSeed(42u);
    BotPlayer bot(renderer, 0.3f);
    const std::vector<oru::pcg::Room> rooms = bot.Rooms();

    // Into every wall and corner of the start room, straight and at angles,
    // each time from the room's middle.
    const float doorYaw = renderer.camera->yaw;
    const glm::vec3 middle(rooms.front().centre[0], 0.0f, rooms.front().centre[2]);
    for (const float turn : {45.0f, 70.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 290.0f, 315.0f}) {
        bot.Look(doorYaw + turn, 0.0f);
        bot.HoldFor({GLFW_KEY_W}, 4);
        bot.HoldFor({GLFW_KEY_W, GLFW_KEY_D}, 2);
        bot.HoldFor({GLFW_KEY_W, GLFW_KEY_A}, 2);
        ASSERT_TRUE(bot.WalkTo(middle)) << bot.failure;
    }
    EXPECT_EQ(bot.framesOutside, 0) << "first at " << bot.firstOutside.x << ", " << bot.firstOutside.z;

    // Then the whole game, big steps through every door.
    ::testing::internal::CaptureStdout();
    const bool played = bot.Play(PlanRoute(rooms));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(bot.framesOutside, 0) << "first at " << bot.firstOutside.x << ", " << bot.firstOutside.z;
    ASSERT_TRUE(played) << bot.failure;
    EXPECT_TRUE(GameStats::GetInstance().finished);
    EXPECT_TRUE(GameStats::GetInstance().allTargetsHit);
    std::cout << "0.3 s frames: " << bot.frames << " frames, " << bot.clicks << " shots\n";
}

} // namespace
