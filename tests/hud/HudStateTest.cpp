#include "hud/HudState.h"

#include "collision/GameStats.h"
#include "hud/GameHistory.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using oru::quor::Collision::GameStats;
using namespace oru::quor::Hud;

constexpr std::uint32_t seed = 4242;
constexpr std::size_t rooms = 12;

class HudStateGame : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder = oru::quor::Testing::MakeTestFolder(fs::temp_directory_path(),
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        state.historyPath = (folder / historyFileName).string();
        NewLevel();
    }
    void TearDown() override
    {
        stats().ResetForNewLevel();
        fs::remove_all(folder);
    }

    static GameStats& stats() { return GameStats::Instance(); }

    void NewLevel()
    {
        stats().ResetForNewLevel();
        stats().targets = {{1, false}, {2, false}, {3, false}};
    }

    // One game from start to finish lasting exactly seconds, hitting targets hit
    // of the three with shots shots; the state sees a frame after each step.
    void Play(double seconds, int hit, int shots)
    {
        NewLevel();
        Frame();
        stats().Start();
        Frame();
        for (int id = 1; id <= hit; ++id) {
            stats().RegisterHit(id);
        }
        stats().shotCount = shots;
        stats().Finish();
        stats().finishTime = stats().startTime + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                     std::chrono::duration<double>(seconds));
        Frame();
    }

    void Frame(double step = 0.02)
    {
        now += step;
        state.Update(stats(), seed, rooms, now, step);
    }

    fs::path folder;
    HudState state;
    double now = 0.0;
};

TEST_F(HudStateGame, FiguresFollowTheGameAndTimeIsZeroBeforeTheStart)
{
    Frame();
    EXPECT_EQ(state.figures.seconds, 0.0);
    EXPECT_FALSE(state.figures.started);
    EXPECT_EQ(state.figures.targets, 3u);
    EXPECT_EQ(state.Message(), "");
    EXPECT_EQ(state.seed, seed);
    EXPECT_NEAR(state.framesPerSecond, 50.0, 1e-6);

    stats().Start();
    stats().startTime -= std::chrono::seconds(5);
    stats().RegisterHit(2);
    stats().shotCount = 4;
    Frame();
    EXPECT_NEAR(state.figures.seconds, 5.0, 0.5);
    EXPECT_EQ(state.figures.hits, 1u);
    EXPECT_EQ(state.figures.shots, 4u);
    EXPECT_EQ(state.figures.targetsHit, 1u);
    EXPECT_FALSE(state.finish.has_value());
}

TEST_F(HudStateGame, MessagesShowForFourSecondsAndTheLatestWins)
{
    Frame();
    stats().Start();
    Frame();
    EXPECT_EQ(state.Message(), "Here you go!");
    Frame(3.9);
    EXPECT_EQ(state.Message(), "Here you go!");
    Frame(0.2);
    EXPECT_EQ(state.Message(), "");

    state.Say("Clear Hits / Reset Game Stats");
    Frame(1.0);
    state.Say("Game Stats Hit Ration: 0/0");
    EXPECT_EQ(state.Message(), "Game Stats Hit Ration: 0/0");
    // The start is seen once, not again every frame.
    Frame(4.1);
    EXPECT_EQ(state.Message(), "");
}

TEST_F(HudStateGame, EachFinishIsRecordedOnceAndComparedWithTheSeedsBest)
{
    Play(30.0, 3, 5);
    ASSERT_TRUE(state.finish.has_value());
    EXPECT_EQ(state.Message(), "Finished!");
    EXPECT_FALSE(state.finish->previousBest.has_value());
    EXPECT_TRUE(state.finish->newBest);
    EXPECT_NEAR(state.finish->figures.seconds, 30.0, 1e-6);
    // Frames after the finish change nothing: the time is frozen, no second line.
    Frame(2.0);
    EXPECT_NEAR(state.figures.seconds, 30.0, 1e-6);

    // Slower: not a new best; not completed: never one, however fast.
    Play(35.0, 3, 3);
    EXPECT_EQ(state.finish->previousBest, 30.0);
    EXPECT_FALSE(state.finish->newBest);
    Play(10.0, 2, 2);
    EXPECT_FALSE(state.finish->newBest);
    Play(25.0, 3, 3);
    EXPECT_EQ(state.finish->previousBest, 30.0);
    EXPECT_TRUE(state.finish->newBest);

    const HistoryRead history = ReadHistory(state.historyPath);
    EXPECT_TRUE(history.warnings.empty());
    ASSERT_EQ(history.entries.size(), 4u);
    const HistoryEntry& first = history.entries[0];
    EXPECT_EQ(first.seed, seed);
    EXPECT_EQ(first.rooms, rooms);
    EXPECT_EQ(first.hits, 3u);
    EXPECT_EQ(first.shots, 5u);
    EXPECT_EQ(first.targetsHit, 3u);
    EXPECT_EQ(first.targets, 3u);
    EXPECT_TRUE(first.completed);
    EXPECT_NEAR(first.seconds, 30.0, 1e-6);
    EXPECT_FALSE(history.entries[2].completed);
    EXPECT_EQ(history.entries[2].targetsHit, 2u);

    // A new level takes the panel away.
    NewLevel();
    Frame();
    EXPECT_FALSE(state.finish.has_value());
}

TEST_F(HudStateGame, AnUnwritableHistoryIsReportedAndTheGameGoesOn)
{
    state.historyPath = (folder / "missing-folder" / historyFileName).string();
    Play(30.0, 3, 3);
    ASSERT_TRUE(state.finish.has_value());
    EXPECT_NE(state.historyProblem.find("WARNING: could not write the game to"), std::string::npos);
}

} // namespace
