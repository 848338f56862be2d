#include "support/BotPlayer.h"
#include "support/BotRoute.h"

#include "app/InputBindings.h"
#include "config/Settings.h"
#include "game/GameHistory.h"
#include "hud/FinishPanel.h"
#include "level/Scene.h"
#include "world/Camera.h"

#include "support/TestGame.h"
#include "support/TestSupport.h"
#include "support/DoorDirection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <iostream>
#include <regex>

// Whole games played by a scripted player through the real renderer: its frame
// loop, its collision world and the installed input callbacks.

namespace {

using oru::quor::IntSetting;
using oru::quor::Settings;
using oru::quor::Game::GameStats;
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
TestGame& GameOnSeed(std::uint32_t seed)
{
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::RngMode] = 1;
    settings.intSettings[IntSetting::RngSeed] = seed;
    settings.shadowMode = 0;

    static TestGame& run = *new TestGame;
    OpenGLRenderer& renderer = run.renderer;
    if (renderer.WindowHandle() == nullptr) {
        settings.intSettings[IntSetting::ScreenWidth] = pictureWidth;
        settings.intSettings[IntSetting::ScreenHeight] = pictureHeight;
        // Hidden, so it never covers a window another test takes a picture of;
        // GLFW keeps the hint because InitGLFW finds it initialized.
        glfwInit();
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        renderer.Initialize();
        oru::quor::App::InstallInputCallbacks(renderer.WindowHandle(), run.context);
        // The process ends the game as Escape does, while the log is still open:
        // the loop sees the close flag, draws no frame and releases the world.
        std::atexit([] {
            oru::quor::App::KeyCallback(run.renderer.WindowHandle(), GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
            run.renderer.Render();
        });
    } else {
        oru::quor::App::KeyCallback(renderer.WindowHandle(), GLFW_KEY_F5, 0, GLFW_PRESS, 0);
    }
    return run;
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
    TestGame& run = GameOnSeed(GetParam());
    OpenGLRenderer& renderer = run.renderer;
    const GameStats& stats = run.game.Stats();
    ASSERT_FALSE(stats.started);
    BotPlayer bot(run.context, seedRunFrameTime);
    const std::vector<oru::pcg::Room> rooms = bot.Rooms();
    const std::vector<BotStep> route = PlanRoute(rooms);
    ASSERT_FALSE(route.empty()) << "no way from the start room to the goal room";
    const std::size_t targets = CountTargets(rooms);
    ASSERT_GT(targets, 0u);

    const std::optional<double> bestBefore = oru::quor::Game::BestCompletedTime(
        oru::quor::Game::ReadHistory(oru::quor::Game::historyFileName).entries, GetParam());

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
    const oru::quor::Game::HistoryRead history = oru::quor::Game::ReadHistory(oru::quor::Game::historyFileName);
    EXPECT_TRUE(history.warnings.empty());
    ASSERT_FALSE(history.entries.empty());
    const oru::quor::Game::HistoryEntry& last = history.entries.back();
    EXPECT_EQ(last.seed, GetParam());
    EXPECT_EQ(last.rooms, oru::quor::Level::Scene::Instance().rooms.size());
    EXPECT_EQ(last.shots, static_cast<std::uint32_t>(bot.clicks));
    EXPECT_EQ(std::to_string(last.hits), report[1].str());
    EXPECT_EQ(last.targetsHit, targets);
    EXPECT_EQ(last.targets, targets);
    EXPECT_TRUE(last.completed);
    EXPECT_NEAR(last.seconds, std::stod(report[3].str()), 1e-5);
    ASSERT_TRUE(renderer.Hud().state.finish.has_value());
    EXPECT_TRUE(renderer.Hud().state.finish->newBest);
    // The panel compares with the best before this game, or says it is the first.
    const std::vector<oru::quor::Hud::VerdictLine> verdict =
        oru::quor::Hud::FinishVerdict(*renderer.Hud().state.finish, GetParam());
    ASSERT_EQ(verdict.size(), 1u);
    const std::string seedText = std::to_string(GetParam());
    if (bestBefore) {
        EXPECT_EQ(verdict[0].text.rfind("Best on seed " + seedText + ": ", 0), 0u) << verdict[0].text;
    } else {
        EXPECT_EQ(verdict[0].text, "First completed game on seed " + seedText);
    }

    std::cout << "seed " << GetParam() << ": " << targets << " targets, " << bot.clicks << " shots, " << report[3].str()
              << " s, " << bot.frames << " frames\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotGame, ::testing::Values(42u, 7u, 2024u));

// F2 pressed through the input callbacks after the start plane marks the game:
// the history records it with its mark, and the finish panel says why it is no best.
TEST(BotGameWithReset, F2AfterTheStartIsRecordedWithItsMark)
{
    TestGame& run = GameOnSeed(7u);
    BotPlayer bot(run.context, seedRunFrameTime);
    // Straight to the goal room: the walk alone, no target shot.
    std::vector<BotStep> walk;
    for (const BotStep& step : PlanRoute(bot.Rooms())) {
        if (step.kind == BotStep::Kind::Walk) {
            walk.push_back(step);
        }
    }
    ::testing::internal::CaptureStdout();
    bool pressed = false;
    for (const BotStep& step : walk) {
        ASSERT_TRUE(bot.Play({step})) << bot.failure;
        if (run.game.Started() && !pressed) {
            bot.Click();
            bot.PressKey(GLFW_KEY_F2);
            pressed = true;
        }
    }
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(run.game.Finished());

    const oru::quor::Game::HistoryRead history = oru::quor::Game::ReadHistory(oru::quor::Game::historyFileName);
    ASSERT_FALSE(history.entries.empty());
    EXPECT_TRUE(history.entries.back().countersReset);
    EXPECT_EQ(history.entries.back().shots, 0u);
    const auto& finish = run.renderer.Hud().state.finish;
    ASSERT_TRUE(finish.has_value());
    EXPECT_FALSE(finish->newBest);
    const std::vector<oru::quor::Hud::VerdictLine> verdict = oru::quor::Hud::FinishVerdict(*finish, run.game.Seed());
    ASSERT_EQ(verdict.size(), 2u);
    EXPECT_EQ(verdict[1].text, "Not a best: F2 reset the counts during this game");
}

// At 0.3 s a frame the player covers 5.25 units a frame, a hundred times a wall's
// thickness; the walls must hold anyway.
TEST(BotGameAtLowFrameRate, NeverLeavesTheFloorPlan)
{
    TestGame& run = GameOnSeed(42u);
    OpenGLRenderer& renderer = run.renderer;
    BotPlayer bot(run.context, 0.3f);
    const std::vector<oru::pcg::Room> rooms = bot.Rooms();

    // Into every wall and corner of the start room, straight and at angles,
    // each time from the room's middle.
    const float doorYaw = renderer.PlayerCamera()->yaw;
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
    EXPECT_TRUE(run.game.Stats().finished);
    EXPECT_TRUE(run.game.Stats().allTargetsHit);
    std::cout << "0.3 s frames: " << bot.frames << " frames, " << bot.clicks << " shots\n";
}

// Index of the room that holds position, or rooms.size().
std::size_t RoomAt(const std::vector<oru::pcg::Room>& rooms, const glm::vec3& position)
{
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (InsideFloorPlan({rooms[i]}, position, 0.0f)) {
            return i;
        }
    }
    return rooms.size();
}

// Stands the player at start facing yaw and holds W until it is more than
// beyond past the plane through planePoint with normal planeNormal, for at most
// seconds. Returns where it ended.
glm::vec3 HoldForwardPast(BotPlayer& bot, OpenGLRenderer& renderer, const glm::vec3& start, float yaw, float frameTime,
                          float seconds, const glm::vec3& planePoint, const glm::vec3& planeNormal, float beyond)
{
    renderer.PlayerCamera()->position = start;
    bot.Look(yaw, 0.0f);
    const int frames = static_cast<int>(std::ceil(seconds / frameTime));
    for (int frame = 0; frame < frames; ++frame) {
        bot.HoldFor({GLFW_KEY_W}, 1);
        if (glm::dot(renderer.PlayerCamera()->position - planePoint, planeNormal) > beyond) {
            break;
        }
    }
    return renderer.PlayerCamera()->position;
}

// Seed 1: the west wall of the room at (152.5, 29.5) has its door at z = 0, with a
// corridor on west. Facing slightly into the wall, the player slides along it
// from either side into the door frame, and goes through.
TEST(BotWalks, SlidingAlongAWallIntoADoorFrameGoesThrough)
{
    TestGame& run = GameOnSeed(1u);
    OpenGLRenderer& renderer = run.renderer;
    const glm::vec3 door(131.5f, 0.0f, 0.0f);
    for (const float frameTime : {1.0f / 60.0f, 0.3f}) {
        BotPlayer bot(run.context, frameTime);
        const std::vector<oru::pcg::Room> rooms = bot.Rooms();
        const struct {
            glm::vec3 start;
            float yaw;
        } walks[] = {{{134.4f, 0, 12.4f}, 190.0f}, {{134.4f, 0, -12.4f}, 170.0f}};
        for (const auto& walk : walks) {
            SCOPED_TRACE("yaw " + std::to_string(walk.yaw) + ", frames of " + std::to_string(frameTime) + " s");
            const std::size_t from = RoomAt(rooms, walk.start);
            const glm::vec3 end =
                HoldForwardPast(bot, renderer, walk.start, walk.yaw, frameTime, 10.0f, door, {-1, 0, 0}, 1.0f);
            EXPECT_LT(end.x, door.x - 1.0f) << "stopped at " << end.x << ", " << end.z;
            EXPECT_NE(RoomAt(rooms, end), from);
        }
        EXPECT_EQ(bot.framesOutside, 0) << "first at " << bot.firstOutside.x << ", " << bot.firstOutside.z;
    }
}

// Every door of a floor, walked at from both sides along the wall at a few
// angles, at the frame time of the seed runs.
TEST(BotWalks, EveryDoorIsPassedAtAnAngleFromBothSides)
{
    TestGame& run = GameOnSeed(777u);
    OpenGLRenderer& renderer = run.renderer;
    BotPlayer bot(run.context, seedRunFrameTime);
    const std::vector<oru::pcg::Room> rooms = bot.Rooms();
    int walks = 0;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        const oru::pcg::Room& room = rooms[r];
        for (std::size_t d = 0; d < room.doors.size(); ++d) {
            // Entering the goal room ends the game, and movement with it.
            const bool goal = room.type == oru::pcg::RoomType::Goal ||
                              (d < room.linkedRooms.size() && room.linkedRooms[d].type == oru::pcg::RoomType::Goal);
            if (goal) {
                continue;
            }
            const oru::pcg::DoorDirection door = room.doors[d];
            const glm::vec3 out = DoorOutwards(door);
            const glm::vec3 along(out.z, 0.0f, -out.x);
            const float half = (out.x != 0.0f ? room.width : room.depth) / 2.0f;
            const glm::vec3 doorCentre = glm::vec3(room.centre[0], 0.0f, room.centre[2]) + out * half;
            // Ordinary rooms have a wall beside the door to meet before the gap.
            const float wallBeforeGap = room.type == oru::pcg::RoomType::Ordinary ? 3.5f : 0.0f;
            for (const float degrees : {15.0f, 45.0f, 75.0f}) {
                for (const float side : {1.0f, -1.0f}) {
                    const float angle = glm::radians(degrees);
                    const glm::vec3 heading = out * std::sin(angle) + along * (side * std::cos(angle));
                    const glm::vec3 aim = doorCentre - along * (side * wallBeforeGap);
                    float distance = 6.0f;
                    while (distance > 0.5f && RoomAt({room}, aim - heading * distance) != 0) {
                        distance -= 0.25f;
                    }
                    const glm::vec3 start = aim - heading * distance;
                    const glm::vec3 offset = glm::abs(start - glm::vec3(room.centre[0], 0.0f, room.centre[2]));
                    if (distance <= 0.5f || offset.x > room.width / 2.0f - 0.3f ||
                        offset.z > room.depth / 2.0f - 0.3f) {
                        continue; // a corridor too narrow for so flat an angle
                    }
                    const float yaw = glm::degrees(std::atan2(heading.z, heading.x));
                    const glm::vec3 end =
                        HoldForwardPast(bot, renderer, start, yaw, seedRunFrameTime, 8.0f, doorCentre, out, 0.6f);
                    EXPECT_GT(glm::dot(end - doorCentre, out), 0.6f)
                        << "room " << r << ", door " << door << ", " << degrees << " degrees, side " << side
                        << ": stopped at " << end.x << ", " << end.z;
                    ++walks;
                }
            }
        }
    }
    EXPECT_GT(walks, 100);
    EXPECT_EQ(bot.framesOutside, 0) << "first at " << bot.firstOutside.x << ", " << bot.firstOutside.z;
}

} // namespace
