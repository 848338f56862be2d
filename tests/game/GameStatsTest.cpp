/*
 * Checks the counting, timing and printing of a game's statistics, first on a bare stats object
 * and then through collision queries that start and finish a game. The fixture gives each test
 * three unhit targets with ids 0 to 2, and the tests then drive hits, resets and finishing by
 * hand. Most expectations compare the one-line report, cut before its time where the clock is
 * running. Printed text is caught with GoogleTest's stdout capture, which allows one capture at a
 * time, so each must be closed before the next begins.
 */
#include "collision/CollisionFixture.h"

#include "collision/CollisionCategory.h"
#include "game/GameStats.h"

#include "oru/tools/Logger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace oru::quor::Collision::Testing {
namespace {

// Returns the whole log file, so callers search for a piece of text anywhere in it and don't
// compare the full content.
std::string ReadLog()
{
    std::ifstream in(oru::tools::Logger::Instance().FileName());
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Keeps the leading blank, as the expected strings do. If the field were absent, find would give
// npos and substr would throw, failing the test.
std::string TimeOf(const std::string& report)
{
    return report.substr(report.find(" Time: "));
}

class GameStatsTest : public ::testing::Test {
  protected:
    void SetUp() override { stats.ResetForNewLevel({0, 1, 2}); }

    // Checks the greeting as well as swallowing it, and closes its capture so that a test can open
    // its own afterwards.
    void Start()
    {
        testing::internal::CaptureStdout();
        stats.Start();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Here you go!\n");
    }

    Game::GameStats stats;
};

TEST_F(GameStatsTest, ReportOfAFreshGame)
{
    EXPECT_EQ(stats.GetStatsString(), "Hit Ration: 0/0 Target Completion Ratio: 0/3 Completed: no Time: 0.000000");
}

TEST_F(GameStatsTest, TimeReadsZeroUntilTheGameStartsEvenAfterAPreviousGame)
{
    Start();
    // Lets the clock move far enough to show in six decimals; otherwise a stuck zero and a very
    // quick test would look alike.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(TimeOf(stats.GetStatsString()), " Time: 0.000000");

    stats.ResetForNewLevel(); // the previous start time stays behind
    EXPECT_EQ(TimeOf(stats.GetStatsString()), " Time: 0.000000");
}

// Hits count per call and targets once: two hits on target 1 out of five shots read 2/5, but 1/3
// of the targets. The shots are set by hand because registering a hit leaves them alone.
TEST_F(GameStatsTest, FiveShotsWithTwoHitsOnOneTarget)
{
    Start();
    stats.shotCount = 5;
    stats.RegisterHit(1);
    stats.RegisterHit(1);
    const std::string report = stats.GetStatsString();
    EXPECT_EQ(report.substr(0, report.find(" Time: ")), "Hit Ration: 2/5 Target Completion Ratio: 1/3 Completed: no");
}

TEST_F(GameStatsTest, OnlyTheFirstHitChangesATarget)
{
    EXPECT_TRUE(stats.RegisterHit(2));
    EXPECT_FALSE(stats.RegisterHit(2));
    EXPECT_FALSE(stats.RegisterHit(9)); // no such target: only counted
    EXPECT_TRUE(stats.IsTargetHit(2));
    // Ids 2, 2 and 9 all count as hits, although just the first call changed a target.
    EXPECT_EQ(stats.hitCount, 3);
}

TEST_F(GameStatsTest, HittingEveryTargetCompletesTheGame)
{
    for (const std::int32_t id : {0, 1}) {
        stats.RegisterHit(id);
        EXPECT_FALSE(stats.allTargetsHit);
    }
    stats.RegisterHit(2);
    EXPECT_TRUE(stats.allTargetsHit);
}

// Four shots and three hits go back to 0/0, while 3/3, the completion and the started flag stay.
TEST_F(GameStatsTest, ClearingTheCountersKeepsWhatWasHitAndTheCompletion)
{
    Start();
    stats.shotCount = 4;
    for (const std::int32_t id : {0, 1, 2}) {
        stats.RegisterHit(id);
    }
    stats.ResetCounters();
    const std::string report = stats.GetStatsString();
    EXPECT_EQ(report.substr(0, report.find(" Time: ")), "Hit Ration: 0/0 Target Completion Ratio: 3/3 Completed: yes");
    EXPECT_TRUE(stats.started);
}

TEST_F(GameStatsTest, FinishingWithATargetLeftReportsNoAndFreezesTheTime)
{
    Start();
    stats.RegisterHit(0);
    stats.RegisterHit(1);
    testing::internal::CaptureStdout();
    stats.Finish();
    const std::string out = testing::internal::GetCapturedStdout();
    // Taken after the capture, yet it must equal the printed text to the last digit, which holds
    // only if finishing stopped the clock.
    const std::string report = stats.GetStatsString();

    EXPECT_NE(report.find(" Completed: no "), std::string::npos);
    EXPECT_EQ(out, "Finished!\n" + report + "\n");
    EXPECT_NE(ReadLog().find(" Game Finished\n" + report + "\n"), std::string::npos);

    // A clock still running would add about 0.02 s here and change the report.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(stats.GetStatsString(), report);
}

TEST_F(GameStatsTest, StartIsLogged)
{
    Start();
    EXPECT_TRUE(std::regex_search(ReadLog(), std::regex(R"(\d{2}:\d{2}:\d{2}\.\d{3} Game started\n)")));
}

TEST_F(GameStatsTest, NewLevelForgetsTargetsAndProgress)
{
    Start();
    stats.shotCount = 3;
    stats.RegisterHit(0);
    testing::internal::CaptureStdout();
    stats.Finish();
    testing::internal::GetCapturedStdout();

    // Called without ids, so the new level has no targets and the ratio reads 0/0, not 0/3.
    stats.ResetForNewLevel();
    EXPECT_FALSE(stats.started);
    EXPECT_FALSE(stats.finished);
    EXPECT_EQ(stats.GetStatsString(), "Hit Ration: 0/0 Target Completion Ratio: 0/0 Completed: no Time: 0.000000");
}

TEST_F(CollisionFixture, StartPlaneStartsTheGameOnce)
{
    AddBox({0, 0, 0}, {20, 5, 20}, RoomVolume);
    AddBox({0, 0, 2}, {20, 5, 0.05f}, StartPlane);
    TestOverlap({0, 0, 0}); // in the volume only
    EXPECT_FALSE(game.Started());

    // Both positions below touch the plane at z = 2. The exact comparison fails if the second one
    // greets again.
    testing::internal::CaptureStdout();
    TestOverlap({0, 0, 1.9f});
    TestOverlap({0, 0, 2.0f});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Here you go!\n");
    EXPECT_TRUE(game.Started());
}

TEST_F(CollisionFixture, EachOverlappedBoxIsReportedOnce)
{
    AddBox({0, 0, 0}, {20, 5, 20}, RoomVolume);
    AddBox({0, 0, 0.1f}, {20, 5, 0.05f}, StartPlane);
    AddBox({0.3f, 0, 0}, {0.5f, 0.5f, 0.5f}, Targets);
    EXPECT_EQ(manager.TestOverlap({0, 0, 0}), std::vector<OverlapKind>{OverlapKind::StartPlane});
    // The callback holds one entry for each of the three boxes, while the returned list above
    // names the start plane alone.
    EXPECT_EQ(manager.overlapCallback.overlaps.size(), 3u);
}

TEST_F(CollisionFixture, GoalRoomFinishesTheGameOnceWhetherOrNotItStarted)
{
    AddRoom(MakeRoom(oru::pcg::RoomType::Goal, {oru::pcg::DoorDirection::NegativeZ}));
    testing::internal::CaptureStdout();
    TestOverlap({0, 0, 0});
    TestOverlap({0, 0, 1});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(game.Finished());
    // The first and last match coincide when the word was printed once, so the second step into
    // the room must stay silent.
    EXPECT_EQ(out.find("Finished!"), out.rfind("Finished!"));
    // The game never started, so its finish reports zero time.
    EXPECT_NE(out.find("Time: 0.000000"), std::string::npos);

    // Movement stops with the game.
    EXPECT_TRUE(TestStep({0, 0, 0}, false).halt);
}

} // namespace
} // namespace oru::quor::Collision::Testing
