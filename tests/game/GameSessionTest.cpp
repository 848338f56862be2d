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
    void OnNewLevel(std::uint32_t seed) override { lines.push_back("level " + std::to_string(seed)); }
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
                                        "shot target registered", "finished all", "level 77"}));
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

} // namespace
