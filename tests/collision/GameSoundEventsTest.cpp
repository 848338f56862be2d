/*
 * Checks which sounds the shooting and game-state code asks for, and in what order. The fixture
 * hangs one text log on both the collision manager and the statistics singleton, so lines from
 * either side land in a single sequence that the tests compare. Targets must exist both as a box
 * in the world and as an entry in the statistics.
 */
#include "CollisionFixture.h"

#include "support/SoundLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game's events as its sounds hear them: what the collision world and the
// statistics ask to be played, with no audio device involved.

namespace oru::quor::Collision::Testing {
namespace {

using oru::quor::Testing::SoundLog;

class GameSoundEvents : public CollisionFixture {
  protected:
    void SetUp() override
    {
        CollisionFixture::SetUp();
        manager.sounds = &sounds;
        GameStats::Instance().sounds = &sounds;
    }
    void AddTarget(const glm::vec3& centre, std::int32_t id)
    {
        AddTargetBox(*manager.world, centre, glm::vec3(1.0f), id, boxes);
        GameStats::Instance().targets.push_back({id, false});
    }
    // The statistics print; the test only listens.
    template <typename Act> static void Quietly(Act act)
    {
        ::testing::internal::CaptureStdout();
        // Runs between the start and end of the capture, so what it prints never reaches the test
        // output.
        act();
        ::testing::internal::GetCapturedStdout();
    }
    SoundLog sounds;
};

TEST_F(GameSoundEvents, EveryShotIsHeardAndOnlyRegisteredHitsDullOnceHit)
{
    AddTarget({0, 0, -5}, 0);
    AddTarget({4, 0, -5}, 1);
    // The ray falls to y = 0.1 at the box's near face, z = -4.5, so it does meet target 0, yet
    // only the shot itself is logged.
    manager.Shoot({0, 1, 0}, {0, -0.2f, -1}); // before the start: no hit counts
    Quietly([] { GameStats::Instance().Start(); });
    manager.Shoot({0, 0, 0}, {0, 0, -1});
    manager.Shoot({0, 0, 0}, {0, 0, -1});
    manager.Shoot({0, 0, 0}, {0, 1, 0}); // into nothing
    manager.Shoot({4, 0, 0}, {0, 0, -1});
    EXPECT_EQ(sounds.lines,
              (std::vector<std::string>{"shot 0.00 1.00 0.00", "start", "shot 0.00 0.00 0.00", "hit 0.00 0.00 -4.50",
                                        "shot 0.00 0.00 0.00", "dull hit 0.00 0.00 -4.50", "shot 0.00 0.00 0.00",
                                        "shot 4.00 0.00 0.00", "hit 4.00 0.00 -4.50"}));
}

TEST_F(GameSoundEvents, TheFinishIsBrighterOnlyWithEveryTargetHit)
{
    struct Case {
        bool hitAll;
        const char* heard;
    };
    for (const Case c : {Case{false, "finish"}, Case{true, "finish, all hit"}}) {
        // Each case needs fresh statistics and no boxes from the previous one, or ids 0 and 1
        // would exist twice. The log is attached again after the reset.
        ResetGameStats();
        GameStats::Instance().sounds = &sounds;
        sounds.lines.clear();
        boxes.clear();
        AddTarget({0, 0, -5}, 0);
        AddTarget({4, 0, -5}, 1);
        Quietly([] { GameStats::Instance().Start(); });
        manager.Shoot({0, 0, 0}, {0, 0, -1});
        if (c.hitAll) {
            manager.Shoot({4, 0, 0}, {0, 0, -1});
        }
        Quietly([] { GameStats::Instance().Finish(); });
        // Guards the call to back(), which is undefined on an empty vector.
        ASSERT_FALSE(sounds.lines.empty());
        EXPECT_EQ(sounds.lines.back(), c.heard);
        EXPECT_EQ(std::count(sounds.lines.begin(), sounds.lines.end(), "start"), 1);
    }
}

} // namespace
} // namespace oru::quor::Collision::Testing
