#include "game/GameSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game's rules as its listeners hear them, and the hit markers it keeps.

namespace {

using oru::quor::Collision::OverlapKind;
using oru::quor::Collision::ShotResult;
using oru::quor::Game::FinishRecord;
using oru::quor::Game::GameListener;
using oru::quor::Game::GameSession;
using oru::quor::Game::ShotVerdict;

// Writes down what it hears, one line an event.
class Transcript : public GameListener {
  public:
    void OnGameStarted() override { lines.push_back("started"); }
    void OnGameFinished(const FinishRecord& record) override
    {
        lines.push_back(std::string("finished ") + (record.figures.completed ? "all" : "not all"));
    }
    void OnShot(const ShotVerdict& verdict) override
    {
        static const char* const names[] = {"target", "again", "wall", "nothing"};
        lines.push_back(std::string("shot ") + names[static_cast<int>(verdict.outcome)] +
                        (verdict.registered ? " registered" : ""));
    }
    void OnTargetHit(std::int32_t id) override { lines.push_back("target " + std::to_string(id)); }
    void OnLastTargetHit() override { lines.push_back("last target"); }
    void OnNewLevel(std::uint32_t seed) override { lines.push_back("level " + std::to_string(seed)); }
    void OnPauseChanged(bool paused) override { lines.push_back(paused ? "paused" : "resumed"); }
    std::vector<std::string> lines;
};

ShotResult TargetMet(std::int32_t id, float z = -5.0f)
{
    return {ShotResult::Kind::Target, {0.0f, 0.0f, z}, {0.0f, 0.0f, 1.0f}, id};
}

class GameSessionTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        game.AddListener(transcript);
        game.BeginLevel({0, 1}, 77, 3);
    }
    void TearDown() override { game.RemoveListener(transcript); }

    void Overlap(OverlapKind kind)
    {
        testing::internal::CaptureStdout();
        game.ApplyOverlaps(std::vector<OverlapKind>{kind});
        testing::internal::GetCapturedStdout();
    }

    // No test finishes a game that would count: the history goes to a scratch name.
    GameSession game{"game-session-test-history.csv"};
    Transcript transcript;
};

TEST_F(GameSessionTest, ListenersHearEachEventOnceInTheOrderItHappened)
{
    game.Shoot({}, TargetMet(0)); // before the start: counted, not registered
    Overlap(OverlapKind::StartPlane);
    Overlap(OverlapKind::StartPlane);
    game.Shoot({}, TargetMet(0));
    game.Shoot({}, TargetMet(0));
    game.Shoot({}, {ShotResult::Kind::Wall, {0, 0, -9}, {0, 0, 1}, -1});
    game.Shoot({}, ShotResult{});
    game.Shoot({}, TargetMet(1));
    Overlap(OverlapKind::GoalRoom);
    Overlap(OverlapKind::GoalRoom);
    game.AnnounceNewLevel();
    EXPECT_EQ(transcript.lines,
              (std::vector<std::string>{"shot target", "started", "target 0", "shot target registered",
                                        "shot again registered", "shot wall", "shot nothing", "target 1",
                                        "shot target registered", "last target", "finished all", "level 77"}));
    EXPECT_EQ(game.Stats().shotCount, 6);
    EXPECT_EQ(game.Stats().hitCount, 3);

    // A listener taken away hears nothing more.
    game.RemoveListener(transcript);
    game.AnnounceNewLevel();
    EXPECT_EQ(transcript.lines.back(), "level 77");
}

TEST_F(GameSessionTest, MarkersKeepTheNewestUpToTheCapAndGoWithF2AndANewLevel)
{
    Overlap(OverlapKind::StartPlane);
    const std::size_t shots = GameSession::maxHitMarkers + 5;
    for (std::size_t i = 0; i < shots; ++i) {
        game.Shoot({}, TargetMet(0, -static_cast<float>(i)));
    }
    const std::vector<glm::vec3>& markers = game.HitMarkers();
    ASSERT_EQ(markers.size(), GameSession::maxHitMarkers);
    EXPECT_EQ(markers.front().z, -5.0f) << "the oldest went first";
    EXPECT_EQ(markers.back().z, -static_cast<float>(shots - 1));
    EXPECT_EQ(game.Stats().hitCount, static_cast<std::int32_t>(shots)) << "every hit still counts";

    testing::internal::CaptureStdout();
    game.ResetCounters();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(game.HitMarkers().empty());

    game.Shoot({}, TargetMet(1));
    ASSERT_EQ(game.HitMarkers().size(), 1u);
    game.BeginLevel({0}, 78, 3);
    EXPECT_TRUE(game.HitMarkers().empty());
    EXPECT_FALSE(game.Started());
    EXPECT_EQ(game.Seed(), 78u);
}

// The last target is told once a level, after the shot that hit it: not for a
// repeat hit, not again after F2 (which keeps what was hit), not for a hit
// before the start.
TEST_F(GameSessionTest, TheLastTargetIsToldOnceALevelAfterItsShot)
{
    game.Shoot({}, TargetMet(0));
    game.Shoot({}, TargetMet(1));
    Overlap(OverlapKind::StartPlane);
    game.Shoot({}, TargetMet(1));
    game.Shoot({}, TargetMet(1));
    game.Shoot({}, TargetMet(0));
    testing::internal::CaptureStdout();
    game.ResetCounters();
    testing::internal::GetCapturedStdout();
    game.Shoot({}, TargetMet(0));
    EXPECT_EQ(transcript.lines,
              (std::vector<std::string>{"shot target", "shot target", "started", "target 1", "shot target registered",
                                        "shot again registered", "target 0", "shot target registered", "last target",
                                        "shot again registered"}));

    game.BeginLevel({5}, 78, 3);
    Overlap(OverlapKind::StartPlane);
    game.Shoot({}, TargetMet(5));
    EXPECT_EQ(transcript.lines.back(), "last target") << "a new level has its own last target";
}

// The menu's pause: the clock stops, shots are ignored, and each change is heard once.
TEST_F(GameSessionTest, PausedTimeIsLeftOutAndPausedShotsAreIgnored)
{
    double now = 1000.0;
    game.Clock().source = [&now] { return now; };
    const auto later = [&now](double seconds) { now += seconds; };

    // A pause before the start takes nothing from a game not yet begun.
    game.SetPaused(true);
    later(30.0);
    game.SetPaused(false);
    Overlap(OverlapKind::StartPlane);
    later(2.0);
    game.SetPaused(true);
    game.SetPaused(true);
    later(100.0);
    EXPECT_DOUBLE_EQ(game.Snapshot().seconds, 2.0) << "the clock stands still while paused";
    EXPECT_DOUBLE_EQ(game.Clock().Seconds(), 1002.0) << "and so does what moves in the level";
    const ShotVerdict ignored = game.Shoot({}, TargetMet(0));
    EXPECT_EQ(ignored.outcome, ShotVerdict::Outcome::Nothing);
    EXPECT_FALSE(ignored.registered);
    EXPECT_EQ(game.Stats().shotCount, 0);
    EXPECT_FALSE(game.Stats().IsTargetHit(0));
    game.SetPaused(false);
    later(1.5);
    EXPECT_DOUBLE_EQ(game.Snapshot().seconds, 3.5);
    EXPECT_NE(game.Stats().GetStatsString().find("Time: 3.500000"), std::string::npos);

    // A second pause adds up with the first, and the finish freezes what is left.
    game.SetPaused(true);
    later(7.0);
    game.SetPaused(false);
    later(0.5);
    game.Shoot({}, TargetMet(0));
    Overlap(OverlapKind::GoalRoom);
    later(9.0);
    game.SetPaused(true);
    later(9.0);
    game.SetPaused(false);
    EXPECT_DOUBLE_EQ(game.Snapshot().seconds, 4.0);
    EXPECT_EQ(transcript.lines, (std::vector<std::string>{"paused", "resumed", "started", "paused", "resumed", "paused",
                                                          "resumed", "target 0", "shot target registered",
                                                          "finished not all", "paused", "resumed"}));

    // The next game's time owes nothing to this one's pauses.
    game.BeginLevel({0, 1}, 78, 3);
    Overlap(OverlapKind::StartPlane);
    later(1.0);
    EXPECT_DOUBLE_EQ(game.Snapshot().seconds, 1.0);
}

} // namespace
