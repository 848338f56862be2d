/*
 * Checks which shots leave a mark on a wall, how many marks are kept and how they fade. The marks
 * object listens to a real game session, so the tests fire shots and change levels through the
 * session and then read the list of marks. Time comes in solely through the values passed to
 * Update, which lets the fading be tested without waiting.
 */
#include "game/GameSession.h"
#include "game/ImpactMarks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The marks shots leave on walls, as the game's events make them and the frames age them.

namespace {

using oru::quor::Collision::OverlapKind;
using oru::quor::Collision::ShotResult;
using oru::quor::Game::GameSession;
using oru::quor::Game::ImpactMark;
using oru::quor::Game::ImpactMarks;

// Point and normal are fixed but for z, which serves as a label telling one shot's mark from
// another's.
ShotResult Met(ShotResult::Kind kind, float z, std::int32_t id = -1)
{
    return {kind, {1.0f, 2.0f, z}, {0.0f, 0.0f, 1.0f}, id};
}

class ImpactMarksTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        game.AddListener(marks);
        game.BeginLevel({0}, 5, 3);
    }
    // The marks are declared after the session and so destroyed before it; removing them first
    // keeps the session from holding a listener that is gone.
    void TearDown() override { game.RemoveListener(marks); }

    // Drops what the action prints without checking it, unlike a capture whose text is compared.
    template <typename Act> static void Quietly(Act act)
    {
        testing::internal::CaptureStdout();
        act();
        testing::internal::GetCapturedStdout();
    }

    GameSession game{"impact-marks-test-history.csv"};
    ImpactMarks marks;
};

// Of six shots two leave marks, at z = -7 and -9. Hits on a target, fresh or already hit, an empty
// result and a shot during the pause leave none.
TEST_F(ImpactMarksTest, OnlyShotsThatEndOnAWallLeaveAMarkWhereTheyLanded)
{
    game.Shoot({}, Met(ShotResult::Kind::Wall, -7.0f)); // before the start too
    Quietly([this] { game.ApplyOverlaps(std::vector<OverlapKind>{OverlapKind::StartPlane}); });
    game.Shoot({}, Met(ShotResult::Kind::Target, -3.0f, 0));
    game.Shoot({}, Met(ShotResult::Kind::Target, -3.0f, 0));
    game.Shoot({}, ShotResult{});
    game.SetPaused(true);
    game.Shoot({}, Met(ShotResult::Kind::Wall, -8.0f)); // ignored while paused
    game.SetPaused(false);
    game.Shoot({}, Met(ShotResult::Kind::Wall, -9.0f));
    ASSERT_EQ(marks.Marks().size(), 2u);
    EXPECT_EQ(marks.Marks()[0].point, glm::vec3(1.0f, 2.0f, -7.0f));
    EXPECT_EQ(marks.Marks()[0].normal, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(marks.Marks()[1].point.z, -9.0f);
}

TEST_F(ImpactMarksTest, TheNewestStayUpToTheCapAndF2AndANewLevelWipeThem)
{
    // Six more than fit: z runs from 0 down, so the marks at 0 to -5 are dropped and -6 becomes
    // the front.
    const std::size_t shots = ImpactMarks::maxMarks + 6;
    for (std::size_t i = 0; i < shots; ++i) {
        game.Shoot({}, Met(ShotResult::Kind::Wall, -static_cast<float>(i)));
    }
    ASSERT_EQ(marks.Marks().size(), ImpactMarks::maxMarks);
    EXPECT_EQ(marks.Marks().front().point.z, -6.0f) << "the oldest went first";
    EXPECT_EQ(marks.Marks().back().point.z, -static_cast<float>(shots - 1));

    Quietly([this] { game.ResetCounters(); });
    EXPECT_TRUE(marks.Marks().empty()) << "F2";
    // A fresh mark is needed, or the new level would have nothing to wipe and the check would pass
    // by itself.
    game.Shoot({}, Met(ShotResult::Kind::Wall, -1.0f));
    ASSERT_EQ(marks.Marks().size(), 1u);
    game.AnnounceNewLevel();
    EXPECT_TRUE(marks.Marks().empty()) << "F5";
}

// A mark's time starts at the first frame after its shot, however late that
// frame comes; it stays dark, fades, then goes, and the oldest goes first.
TEST_F(ImpactMarksTest, AMarkStaysDarkThenFadesAndGoesFromTheFrameThatFirstShowsIt)
{
    constexpr double hold = ImpactMarks::holdSeconds;
    constexpr double fade = ImpactMarks::fadeSeconds;
    // Gives the marks an earlier time, so that a mark wrongly dated from the last frame would
    // start at 10 and not at 12.
    marks.Update(10.0);
    game.Shoot({}, Met(ShotResult::Kind::Wall, -1.0f));
    EXPECT_EQ(marks.Opacity(marks.Marks().front()), 1.0f) << "before any frame";
    marks.Update(12.0); // a frame two seconds late
    game.Shoot({}, Met(ShotResult::Kind::Wall, -2.0f));
    // The second mark starts here, half a second after the first.
    marks.Update(12.5);
    struct Case {
        double at;
        std::size_t count;
        float firstOpacity;
    };
    // Opacity falls linearly over the fade. When the first mark goes at 12 + hold + fade, the
    // second still has 0.5 s left, hence 0.5 / fade; a quarter into its own fade it stands at
    // 0.75.
    for (const Case c :
         {Case{12.0 + hold - 0.01, 2, 1.0f}, Case{12.0 + hold + 0.5 * fade, 2, 0.5f},
          Case{12.0 + hold + fade - 0.01, 2, 0.0033f}, Case{12.0 + hold + fade, 1, static_cast<float>(0.5 / fade)},
          Case{12.5 + hold + 0.25 * fade, 1, 0.75f}, Case{12.5 + hold + fade + 0.1, 0, 0.0f}}) {
        marks.Update(c.at);
        ASSERT_EQ(marks.Marks().size(), c.count) << "at " << c.at;
        // With no marks left, front() would be undefined behaviour, so the last case checks the
        // count alone.
        if (c.count > 0) {
            EXPECT_NEAR(marks.Opacity(marks.Marks().front()), c.firstOpacity, 0.002) << "at " << c.at;
        }
    }
}

} // namespace
