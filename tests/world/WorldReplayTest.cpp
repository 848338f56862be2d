// Whole games played through the world alone, without a window: recorded as
// they are played, and played again from the recording to the same figures.

#include "config/Settings.h"
#include "game/GameHistory.h"
#include "game/GameSession.h"
#include "level/Scene.h"
#include "support/BotPlayer.h"
#include "support/BotRoute.h"
#include "world/GameWorld.h"
#include "world/ReplayCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using namespace oru::quor;
using Testing::BotPlayer;

// The game's console lines stay out of the test's output.
class QuietConsole {
  public:
    QuietConsole() : saved(std::cout.rdbuf(text.rdbuf())) {}
    ~QuietConsole() { std::cout.rdbuf(saved); }
    std::string Text() const { return text.str(); }

  private:
    std::ostringstream text;
    std::streambuf* saved;
};

// A world of its own on a fresh floor, its game keeping its history in path
// (none when empty). The world is dropped before the game.
struct WorldGame {
    explicit WorldGame(std::string historyPath = {}) : game(std::move(historyPath)) {}
    ~WorldGame() { world.reset(); }

    World::GameWorld& Build(std::uint32_t seed, std::uint32_t rooms = 10)
    {
        // The old world lets go of the game's clock before the new one takes it.
        world.reset();
        world = std::make_unique<World::GameWorld>(game);
        World::LevelRequest request;
        request.seed = seed;
        request.ordinaryRooms = rooms;
        request.printSeed = false;
        world->BuildLevel(request);
        return *world;
    }

    Game::GameSession game;
    std::unique_ptr<World::GameWorld> world;
};

std::vector<oru::pcg::Room> FloorRooms()
{
    std::vector<oru::pcg::Room> rooms;
    for (const auto& room : Level::Scene::Instance().rooms) {
        rooms.push_back(room.room);
    }
    return rooms;
}

// Walks the route's first steps until the game has started.
bool WalkThroughTheStartPlane(BotPlayer& bot, const Game::GameSession& game)
{
    const std::vector<Testing::BotStep> route = Testing::PlanRoute(FloorRooms());
    for (std::size_t step = 0; step < route.size() && !game.Started(); ++step) {
        if (!bot.WalkTo(route[step].point)) {
            return false;
        }
    }
    return game.Started();
}

class Scratch : public ::testing::Test {
  protected:
    void SetUp() override
    {
        Settings::Instance().ResetToDefaults();
        folder = std::filesystem::temp_directory_path() /
                 ("world-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        Level::Scene::Instance().rooms.clear();
        if (!HasFailure()) {
            std::filesystem::remove_all(folder);
        }
    }
    std::filesystem::path folder;
};

// The scripted player's whole game on a seed, through the world alone: every
// target hit, the goal reached; the replay written at the finish is named by
// the history's line, and played again it gives the same figures frame by frame.
class WorldBotGame : public Scratch, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(WorldBotGame, FinishesAndItsReplayPlaysTheSameGame)
{
    const std::string history = (folder / "history.csv").string();
    WorldGame run(history);
    World::GameWorld& world = run.Build(GetParam());
    world.SetReplayFolder((folder / "replays").string());
    world.SetGameVersion("world test");

    QuietConsole quiet;
    BotPlayer bot(world, 1.0f / 30.0f);
    const std::vector<Testing::BotStep> route = Testing::PlanRoute(FloorRooms());
    ASSERT_FALSE(route.empty());
    ASSERT_TRUE(bot.Play(route)) << bot.failure;
    const Game::GameSnapshot played = run.game.Snapshot();
    ASSERT_TRUE(played.finished);
    ASSERT_TRUE(played.completed);
    EXPECT_EQ(played.shots, static_cast<std::uint32_t>(bot.clicks));
    EXPECT_EQ(bot.framesOutside, 0);
    const std::string report = run.game.Stats().GetStatsString();
    run.world.reset();

    const Game::HistoryRead read = Game::ReadHistory(history);
    ASSERT_EQ(read.entries.size(), 1u);
    const std::string name = read.entries.back().replay;
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name.find("-seed" + std::to_string(GetParam()) + ".qxreplay"), std::string::npos) << name;

    World::Replay replay;
    std::string error;
    ASSERT_TRUE(World::ReadReplayFile((folder / "replays" / name).string(), replay, error)) << error;
    EXPECT_EQ(replay.header.seed, GetParam());
    EXPECT_EQ(replay.header.gameVersion, "world test");
    EXPECT_TRUE(replay.outcome.finished);
    EXPECT_EQ(replay.outcome.shots, played.shots);
    EXPECT_EQ(replay.outcome.seconds, played.seconds);

    const World::ReplayCheck check = World::CheckReplay(replay);
    EXPECT_TRUE(check.matches) << check.difference;
    EXPECT_EQ(check.report, report);
    // Small: a bot's game of a minute or two at 30 frames a second.
    EXPECT_LT(std::filesystem::file_size(folder / "replays" / name), 1u << 20);
    // The check keeps no history and writes no replay.
    EXPECT_EQ(Game::ReadHistory(history).entries.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WorldBotGame, ::testing::Values(42u, 7u, 2024u));

// The same floor played at different frame rates: each game steps by its own
// recorded times, so each replay gives its own game's figures exactly, the
// clock's time included.
TEST_F(Scratch, ReplaysMatchAtEveryFrameRate)
{
    for (const float frameTime : {1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 24.0f, 0.1f}) {
        SCOPED_TRACE(frameTime);
        WorldGame run;
        World::GameWorld& world = run.Build(42);
        QuietConsole quiet;
        BotPlayer bot(world, frameTime);
        ASSERT_TRUE(bot.Play(Testing::PlanRoute(FloorRooms()))) << bot.failure;
        ASSERT_TRUE(run.game.Finished());
        const World::Replay replay = world.CurrentRecording();
        const std::string report = run.game.Stats().GetStatsString();
        run.world.reset();
        Level::Scene::Instance().rooms.clear();

        const World::ReplayCheck check = World::CheckReplay(replay);
        EXPECT_TRUE(check.matches) << check.difference;
        EXPECT_EQ(check.report, report);
    }
}

// A recording that was changed does not pass for the game: a turn after the
// start shows in the frame that follows it, different figures in the figures.
TEST_F(Scratch, AChangedRecordingIsFoundOut)
{
    WorldGame run;
    World::GameWorld& world = run.Build(7);
    QuietConsole quiet;
    BotPlayer bot(world, 1.0f / 30.0f);
    ASSERT_TRUE(bot.Play(Testing::PlanRoute(FloorRooms()))) << bot.failure;
    const World::Replay recorded = world.CurrentRecording();
    run.world.reset();
    Level::Scene::Instance().rooms.clear();

    World::Replay turned = recorded;
    std::size_t look = 0;
    std::uint64_t framesBefore = 0;
    for (std::size_t i = 0; i < turned.records.size(); ++i) {
        if (turned.records[i].kind == World::ReplayRecord::Kind::Frame) {
            ++framesBefore;
        } else if (turned.records[i].kind == World::ReplayRecord::Kind::Look && framesBefore > 100) {
            look = i;
            break;
        }
    }
    ASSERT_NE(look, 0u);
    turned.records[look].yaw += 1.0f;
    const World::ReplayCheck differs = World::CheckReplay(turned);
    EXPECT_FALSE(differs.matches);
    EXPECT_NE(differs.difference.find("frame " + std::to_string(framesBefore + 1) + " "), std::string::npos)
        << differs.difference;

    World::Replay counted = recorded;
    counted.outcome.shots += 1;
    const World::ReplayCheck figures = World::CheckReplay(counted);
    EXPECT_FALSE(figures.matches);
    EXPECT_NE(figures.difference.find("the figures differ"), std::string::npos) << figures.difference;
}

// Only a game that crossed the start plane gets a replay, whether it ends at
// the finish, on a new level or at the end of the run; one that could not be
// written is said once, and the game goes on.
TEST_F(Scratch, GamesThatStartedAreKeptAndAWriteFailureWarnsOnce)
{
    WorldGame run;
    World::GameWorld& world = run.Build(42);
    world.SetReplayFolder((folder / "replays").string());
    QuietConsole quiet;
    {
        BotPlayer idle(world, 0.05f);
        idle.HoldFor({}, 10);
    }
    world.ClearLevel();
    EXPECT_FALSE(std::filesystem::exists(folder / "replays")) << "a game that never started";

    World::GameWorld& second = run.Build(42);
    second.SetReplayFolder((folder / "replays").string());
    BotPlayer walker(second, 0.05f);
    ASSERT_TRUE(WalkThroughTheStartPlane(walker, run.game));
    second.KeepRecording();
    ASSERT_FALSE(second.LastReplayPath().empty());
    World::Replay kept;
    std::string error;
    ASSERT_TRUE(World::ReadReplayFile(second.LastReplayPath(), kept, error)) << error;
    EXPECT_TRUE(kept.outcome.started);
    EXPECT_FALSE(kept.outcome.finished);
    EXPECT_TRUE(World::CheckReplay(kept).matches);
    Level::Scene::Instance().rooms.clear();

    // A folder that cannot be made (its parent is a file), for two games in a run.
    std::ofstream(folder / "file") << "x";
    World::GameWorld& blocked = run.Build(42);
    blocked.SetReplayFolder((folder / "file" / "replays").string());
    for (int game = 0; game < 2; ++game) {
        if (game > 0) {
            blocked.ClearLevel();
            World::LevelRequest request;
            request.seed = 42;
            request.printSeed = false;
            blocked.BuildLevel(request);
        }
        BotPlayer player(blocked, 0.05f);
        ASSERT_TRUE(WalkThroughTheStartPlane(player, run.game));
    }
    blocked.KeepRecording();
    EXPECT_TRUE(blocked.LastReplayPath().empty());
    const std::string said = quiet.Text();
    const std::string warning = "WARNING: could not write the replay ";
    const std::size_t first = said.find(warning);
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(warning, first + 1), std::string::npos) << "warned more than once:\n" << said;
}

// A game recorded by this world version, kept with the sources: it must play
// the same as long as the version stands. When it does not, the world steps
// differently: raise worldStepVersion (so older replays are refused, not
// played wrongly) and record the file again with QUORAX_RECORD_KEPT_REPLAY=1.
TEST_F(Scratch, AKeptReplayOfThisVersionStillPlaysTheSame)
{
    const std::filesystem::path kept =
        std::filesystem::path(QUORAX_SOURCE_DIR) / "tests/world/data/seed1-walk.qxreplay";
    if (std::getenv("QUORAX_RECORD_KEPT_REPLAY") != nullptr) {
        WorldGame run;
        World::GameWorld& world = run.Build(1);
        world.SetGameVersion("kept replay");
        QuietConsole quiet;
        BotPlayer bot(world, 1.0f / 60.0f);
        bot.Click();
        ASSERT_TRUE(WalkThroughTheStartPlane(bot, run.game));
        // On to the first target, and shots at it: walls, turns and a hit.
        const std::vector<Testing::BotStep> route = Testing::PlanRoute(FloorRooms());
        for (const Testing::BotStep& step : route) {
            if (step.kind == Testing::BotStep::Kind::Shoot) {
                ASSERT_TRUE(bot.Shoot(step)) << bot.failure;
                break;
            }
            ASSERT_TRUE(bot.WalkTo(step.point)) << bot.failure;
        }
        bot.HoldFor({}, 5);
        std::string error;
        std::filesystem::create_directories(kept.parent_path());
        ASSERT_TRUE(World::WriteReplayFile(kept.string(), world.CurrentRecording(), error)) << error;
    }
    World::Replay replay;
    std::string error;
    ASSERT_TRUE(World::ReadReplayFile(kept.string(), replay, error))
        << error << ": a replay of another world version? See this test's comment.";
    EXPECT_TRUE(replay.outcome.started);
    EXPECT_GT(replay.outcome.hits, 0u);
    const World::ReplayCheck check = World::CheckReplay(replay);
    EXPECT_TRUE(check.matches) << check.difference << ": the world steps differently; see this test's comment.";
}

} // namespace
