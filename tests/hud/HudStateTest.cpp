#include "hud/HudState.h"

#include "hud/FinishPanel.h"

#include "game/GameHistory.h"
#include "game/GameSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

// The HUD's state as it follows a game: its figures once a frame, its messages
// and finish panel from the game's events, and the history the game records.

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Hud;
using oru::quor::Collision::OverlapKind;
using oru::quor::Game::GameSession;
using oru::quor::Game::GameStats;
using oru::quor::Game::HistoryEntry;
using oru::quor::Game::historyFileName;
using oru::quor::Game::HistoryRead;
using oru::quor::Game::ReadHistory;

constexpr std::uint32_t seed = 4242;
constexpr std::size_t rooms = 12;

class HudStateGame : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder = oru::quor::Testing::MakeTestFolder(fs::temp_directory_path(),
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        OpenGame((folder / historyFileName).string());
    }
    void TearDown() override
    {
        game->RemoveListener(state);
        fs::remove_all(folder);
    }

    void OpenGame(const std::string& historyPath)
    {
        if (game) {
            game->RemoveListener(state);
        }
        game = std::make_unique<GameSession>(historyPath);
        // The game's clock is the test's: times are exact.
        game->Clock().source = [this] { return clockNow; };
        game->AddListener(state);
        NewLevel();
    }

    GameStats& stats() { return game->MutableStats(); }

    void NewLevel() { game->BeginLevel({1, 2, 3}, seed, rooms); }

    // The game's clock moves on by seconds.
    void Wait(double seconds) { clockNow += seconds; }

    void Start() { game->ApplyOverlaps(std::vector<OverlapKind>{OverlapKind::StartPlane}); }
    void Finish() { game->ApplyOverlaps(std::vector<OverlapKind>{OverlapKind::GoalRoom}); }

    // One game from start to finish lasting exactly seconds, hitting targets hit
    // of the three with shots shots; the state sees a frame after each step.
    void Play(double seconds, int hit, int shots)
    {
        NewLevel();
        Frame();
        Start();
        Frame();
        for (int id = 1; id <= hit; ++id) {
            stats().RegisterHit(id);
        }
        stats().shotCount = shots;
        Wait(seconds);
        Finish();
        Frame();
    }

    void Frame(double step = 0.02)
    {
        now += step;
        state.Update(game->Snapshot(), game->Seed(), now, step);
    }

    fs::path folder;
    HudState state;
    std::unique_ptr<GameSession> game;
    double clockNow = 1000.0;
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

    Start();
    Wait(5.0);
    stats().RegisterHit(2);
    stats().shotCount = 4;
    Frame();
    EXPECT_NEAR(state.figures.seconds, 5.0, 1e-6);
    EXPECT_EQ(state.figures.hits, 1u);
    EXPECT_EQ(state.figures.shots, 4u);
    EXPECT_EQ(state.figures.targetsHit, 1u);
    EXPECT_FALSE(state.finish.has_value());
}

TEST_F(HudStateGame, MessagesRepeatTheGamesEventsForFourSecondsAndTheLatestWins)
{
    Frame();
    testing::internal::CaptureStdout();
    Start();
    Frame();
    EXPECT_EQ(state.Message(), "Here you go!");
    Frame(3.9);
    EXPECT_EQ(state.Message(), "Here you go!");
    Frame(0.2);
    EXPECT_EQ(state.Message(), "");

    game->ResetCounters();
    EXPECT_EQ(state.Message(), "Clear Hits / Reset Game Stats");
    Frame(1.0);
    const std::string report = game->ReportStats();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(state.Message(), report);
    // The start is seen once, not again every frame.
    Frame(4.1);
    EXPECT_EQ(state.Message(), "");

    game->AnnounceNewLevel();
    EXPECT_EQ(state.Message(), "New level, seed 4242");
}

// The crosshair is drawn before the HUD's update, so a hit shows in the very
// next frame, however long it takes, and for hitMarkSeconds from it.
TEST_F(HudStateGame, ARegisteredHitMarksTheCrosshairBrieflyAndARepeatHitDifferently)
{
    using oru::quor::Collision::ShotResult;
    const auto met = [](ShotResult::Kind kind, std::int32_t id) {
        return ShotResult{kind, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, id};
    };
    using Mark = HudState::HitMark;
    Frame();
    game->Shoot({}, met(ShotResult::Kind::Target, 1));
    EXPECT_EQ(state.CurrentHitMark(now), Mark::None) << "before the start a hit is not registered";
    testing::internal::CaptureStdout();
    Start();
    testing::internal::GetCapturedStdout();
    Frame();
    game->Shoot({}, met(ShotResult::Kind::Wall, -1));
    game->Shoot({}, ShotResult{});
    EXPECT_EQ(state.CurrentHitMark(now), Mark::None) << "misses";

    game->Shoot({}, met(ShotResult::Kind::Target, 1));
    EXPECT_EQ(state.CurrentHitMark(now), Mark::Hit);
    Frame(0.5);
    EXPECT_EQ(state.CurrentHitMark(now), Mark::Hit) << "a slow frame still shows it";
    Frame(HudState::hitMarkSeconds - 0.02);
    EXPECT_EQ(state.CurrentHitMark(now), Mark::Hit);
    Frame(0.03);
    EXPECT_EQ(state.CurrentHitMark(now), Mark::None);

    game->Shoot({}, met(ShotResult::Kind::Target, 1));
    EXPECT_EQ(state.CurrentHitMark(now), Mark::RepeatHit);
    Frame();
    game->Shoot({}, met(ShotResult::Kind::Target, 2));
    EXPECT_EQ(state.CurrentHitMark(now), Mark::Hit) << "the latest hit wins";
}

TEST_F(HudStateGame, TheLastTargetSaysWhatIsLeftOnce)
{
    using oru::quor::Collision::ShotResult;
    const auto target = [](std::int32_t id) {
        return ShotResult{ShotResult::Kind::Target, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, id};
    };
    Frame();
    testing::internal::CaptureStdout();
    Start();
    testing::internal::GetCapturedStdout();
    Frame(5.0);
    game->Shoot({}, target(1));
    game->Shoot({}, target(2));
    EXPECT_EQ(state.Message(), "");
    game->Shoot({}, target(3));
    EXPECT_EQ(state.Message(), "Last target down: find the goal room");
    Frame(HudState::messageSeconds + 0.1);
    game->Shoot({}, target(3));
    EXPECT_EQ(state.Message(), "") << "said once";
}

TEST_F(HudStateGame, EachFinishIsRecordedOnceAndComparedWithTheSeedsBest)
{
    testing::internal::CaptureStdout();
    Play(30.0, 3, 5);
    ASSERT_TRUE(state.finish.has_value());
    EXPECT_EQ(state.Message(), "Finished!");
    EXPECT_FALSE(state.finish->previousBest.has_value());
    EXPECT_TRUE(state.finish->newBest);
    EXPECT_NEAR(state.finish->figures.seconds, 30.0, 1e-6);
    // Frames after the finish change nothing: the time is frozen, no second line.
    Wait(2.0);
    Finish();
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
    testing::internal::GetCapturedStdout();

    const HistoryRead history = ReadHistory(game->History().Path());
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

// What the finish panel says of the game against the seed's best, game after
// game on one history: the first completed game, faster, slower, incomplete,
// and one in which F2 reset the counts (recorded with its mark).
TEST_F(HudStateGame, TheFinishPanelComparesWithTheBestAndSaysWhyAGameIsNone)
{
    using Tone = VerdictLine::Tone;
    const auto verdict = [this] {
        std::vector<std::pair<std::string, Tone>> lines;
        for (const VerdictLine& line : FinishVerdict(*state.finish, game->Seed())) {
            lines.emplace_back(line.text, line.tone);
        }
        return lines;
    };
    using Lines = std::vector<std::pair<std::string, Tone>>;
    testing::internal::CaptureStdout();
    Play(10.0, 2, 2);
    EXPECT_EQ(verdict(), (Lines{{"No completed game on seed 4242 yet", Tone::Plain},
                                {"Not a best: not every target was hit", Tone::Plain}}));
    Play(48.5, 3, 3);
    EXPECT_EQ(verdict(), (Lines{{"First completed game on seed 4242", Tone::Praise}}));
    Play(45.3, 3, 3);
    EXPECT_EQ(verdict(), (Lines{{"Best on seed 4242: 48.5 s, this game 3.2 s faster: New best!", Tone::Praise}}));
    Play(50.0, 3, 4);
    EXPECT_EQ(verdict(), (Lines{{"Best on seed 4242: 45.3 s, this game 4.7 s slower", Tone::Plain}}));
    // A near miss shows what tenths would round away.
    Play(45.32, 3, 3);
    EXPECT_EQ(verdict(), (Lines{{"Best on seed 4242: 45.300 s, this game 0.020 s slower", Tone::Plain}}));

    // F2 before the start loses nothing of the game: no mark.
    NewLevel();
    Frame();
    game->ResetCounters();
    Start();
    for (int id = 1; id <= 3; ++id) {
        stats().RegisterHit(id);
    }
    // Every hit was a shot: the history takes no game of more hits than shots.
    stats().shotCount = 3;
    Wait(40.0);
    Finish();
    Frame();
    EXPECT_FALSE(state.finish->figures.countersReset);
    EXPECT_TRUE(state.finish->newBest);

    // F2 mid-game: faster, every target hit after it, and still no best.
    NewLevel();
    Frame();
    Start();
    stats().RegisterHit(1);
    stats().shotCount = 5;
    game->ResetCounters();
    stats().RegisterHit(2);
    stats().RegisterHit(3);
    stats().shotCount = 2;
    Wait(20.0);
    Finish();
    Frame();
    ASSERT_TRUE(state.finish->figures.countersReset);
    EXPECT_FALSE(state.finish->newBest);
    EXPECT_EQ(verdict(), (Lines{{"Best on seed 4242: 40.0 s", Tone::Plain},
                                {"Not a best: F2 reset the counts during this game", Tone::Plain}}));
    // A new level's game starts unmarked.
    Play(41.0, 3, 3);
    EXPECT_FALSE(state.finish->figures.countersReset);
    EXPECT_EQ(state.finish->previousBest, 40.0);
    testing::internal::GetCapturedStdout();

    const HistoryRead history = ReadHistory(game->History().Path());
    ASSERT_EQ(history.entries.size(), 8u);
    EXPECT_FALSE(history.entries[5].countersReset);
    EXPECT_TRUE(history.entries[6].countersReset);
    EXPECT_EQ(history.entries[6].shots, 2u);
    EXPECT_FALSE(history.entries[7].countersReset);
}

TEST_F(HudStateGame, TheBestsOfEarlierRunsAreReadOnceBeforePlay)
{
    testing::internal::CaptureStdout();
    Play(30.0, 3, 3);
    // A new run of the game on the same file knows the best without reading the
    // file at the finish: what another process appends meanwhile is not seen.
    OpenGame(game->History().Path());
    game->History().Load();
    HistoryEntry faster;
    faster.seed = seed;
    faster.completed = true;
    faster.seconds = 5.0;
    std::string error;
    ASSERT_TRUE(oru::quor::Game::AppendHistory(game->History().Path(), faster, error)) << error;
    Play(20.0, 3, 3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(state.finish->previousBest, 30.0);
    EXPECT_TRUE(state.finish->newBest);
}

TEST_F(HudStateGame, AnUnwritableHistoryIsReportedAndTheGameGoesOn)
{
    OpenGame((folder / "missing-folder" / historyFileName).string());
    testing::internal::CaptureStdout();
    Play(30.0, 3, 3);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(state.finish.has_value());
    EXPECT_NE(state.finish->historyProblem.find("WARNING: could not write the game to"), std::string::npos);
}

} // namespace
