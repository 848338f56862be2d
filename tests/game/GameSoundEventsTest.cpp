#include "collision/CollisionFixture.h"

#include "audio/SoundCues.h"

#include "support/SoundLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game's events as its sounds hear them: what the game's shots, start and
// finish ask to be played, with no audio device involved.

namespace oru::quor::Collision::Testing {
namespace {

using oru::quor::Testing::SoundLog;

class GameSoundEvents : public CollisionFixture {
  protected:
    void AddTarget(const glm::vec3& centre, std::int32_t id)
    {
        AddTargetBox(*manager.world, centre, glm::vec3(1.0f), id, boxes);
        AddTargetEntry(id);
    }
    // The start plane and the goal room, as the overlap test reports them.
    void TestOverlapStart() { game.ApplyOverlaps(std::vector<OverlapKind>{OverlapKind::StartPlane}); }
    void TestOverlapGoal() { game.ApplyOverlaps(std::vector<OverlapKind>{OverlapKind::GoalRoom}); }
    // The statistics print; the test only listens.
    template <typename Act> static void Quietly(Act act)
    {
        ::testing::internal::CaptureStdout();
        act();
        ::testing::internal::GetCapturedStdout();
    }
    SoundLog sounds;
    Audio::SoundCues cues{game, sounds};
};

TEST_F(GameSoundEvents, EveryShotIsHeardAndOnlyRegisteredHitsDullOnceHit)
{
    AddTarget({0, 0, -5}, 0);
    AddTarget({4, 0, -5}, 1);
    Shoot({0, 1, 0}, {0, -0.2f, -1}); // before the start: no hit counts
    Quietly([this] { TestOverlapStart(); });
    Shoot({0, 0, 0}, {0, 0, -1});
    Shoot({0, 0, 0}, {0, 0, -1});
    Shoot({0, 0, 0}, {0, 1, 0}); // into nothing
    Shoot({4, 0, 0}, {0, 0, -1});
    EXPECT_EQ(sounds.lines,
              (std::vector<std::string>{"shot 0.00 1.00 0.00", "start", "shot 0.00 0.00 0.00", "hit 0.00 0.00 -4.50",
                                        "shot 0.00 0.00 0.00", "dull hit 0.00 0.00 -4.50", "shot 0.00 0.00 0.00",
                                        "shot 4.00 0.00 0.00", "hit 4.00 0.00 -4.50", "last target"}));
}

TEST_F(GameSoundEvents, TheFinishIsBrighterOnlyWithEveryTargetHit)
{
    struct Case {
        bool hitAll;
        const char* heard;
    };
    for (const Case c : {Case{false, "finish"}, Case{true, "finish, all hit"}}) {
        ResetGameStats();
        sounds.lines.clear();
        boxes.clear();
        AddTarget({0, 0, -5}, 0);
        AddTarget({4, 0, -5}, 1);
        Quietly([this] { TestOverlapStart(); });
        Shoot({0, 0, 0}, {0, 0, -1});
        if (c.hitAll) {
            Shoot({4, 0, 0}, {0, 0, -1});
        }
        Quietly([this] { TestOverlapGoal(); });
        ASSERT_FALSE(sounds.lines.empty());
        EXPECT_EQ(sounds.lines.back(), c.heard);
        EXPECT_EQ(std::count(sounds.lines.begin(), sounds.lines.end(), "start"), 1);
    }
}

} // namespace
} // namespace oru::quor::Collision::Testing
