// The render scale: the picture's size at a scale, and how an adapting scale
// follows the frame time to hold a frame rate without flipping back and forth.
#include "render/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using oru::quor::Renderer::OpenGL::PictureSize;
using oru::quor::Renderer::OpenGL::RenderScale;
using oru::quor::Renderer::OpenGL::ScaledSize;

TEST(RenderScale, ScaledSizeRoundsEachSideAndKeepsAPixel)
{
    struct Case {
        PictureSize window;
        float scale;
        PictureSize expected;
    };
    const std::vector<Case> cases{
        {{1280, 720}, 1.0f, {1280, 720}}, {{1280, 720}, 0.5f, {640, 360}}, {{1280, 720}, 0.25f, {320, 180}},
        {{1281, 721}, 0.5f, {641, 361}},  {{3, 1}, 0.25f, {1, 1}},         {{1, 1}, 0.25f, {1, 1}},
        {{1280, 720}, 0.75f, {960, 540}},
    };
    for (const Case& c : cases) {
        const PictureSize size = ScaledSize(c.window, c.scale);
        EXPECT_EQ(size.width, c.expected.width) << c.window.width << " at " << c.scale;
        EXPECT_EQ(size.height, c.expected.height) << c.window.height << " at " << c.scale;
    }
}

// Frame times of a machine whose frame costs fixedMs plus pixelMs at scale 1,
// the pixel part following the square of the scale.
struct Machine {
    double fixedMs;
    double pixelMs;
    double FrameSeconds(float scale) const
    {
        return (fixedMs + pixelMs * static_cast<double>(scale) * static_cast<double>(scale)) / 1000.0;
    }
};

// Runs frames frames and returns the scale after each.
std::vector<float> RunFrames(RenderScale& scale, const Machine& machine, int frames)
{
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) {
        scale.Observe(machine.FrameSeconds(scale.Current()));
        scales.push_back(scale.Current());
    }
    return scales;
}

int Changes(const std::vector<float>& scales)
{
    int changes = 0;
    for (std::size_t i = 1; i < scales.size(); ++i) {
        changes += scales[i] != scales[i - 1] ? 1 : 0;
    }
    return changes;
}

TEST(RenderScale, AFixedScaleNeverMoves)
{
    RenderScale scale;
    scale.Configure(0.25f, 0);
    const std::vector<float> scales = RunFrames(scale, {10.0, 500.0}, 200);
    EXPECT_EQ(Changes(scales), 0);
    EXPECT_FLOAT_EQ(scale.Current(), 0.25f);
    EXPECT_FALSE(scale.Adaptive());
}

TEST(RenderScale, AdaptsToHoldTheTargetAndThenStaysPut)
{
    struct Case {
        const char* name;
        Machine machine;
        std::uint32_t fps;
        float start;
        float lowest; // the settled scale lies in [lowest, highest]
        float highest;
    };
    // 30 FPS is a budget of 33.3 ms.
    const std::vector<Case> cases{
        // 110 ms at scale 1: only about 0.5 fits.
        {"SlowMachineShrinks", {12.0, 98.0}, 30, 1.0f, 0.5f, 0.5f},
        // 45 ms at 1: about 0.8 fits.
        {"ShrinksToWhatFits", {10.0, 35.0}, 30, 1.0f, 0.75f, 0.85f},
        // 20 ms at 1: the whole picture fits, from a small start.
        {"FastMachineGrowsToTheWhole", {5.0, 15.0}, 30, 0.5f, 1.0f, 1.0f},
        // Too slow even at the lowest: the scale stops there.
        {"NeverBelowAHalf", {40.0, 400.0}, 30, 1.0f, 0.5f, 0.5f},
        // A start below the adaptive range is lifted into it.
        {"StartsWithinTheRange", {5.0, 15.0}, 30, 0.25f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScale scale;
        scale.Configure(c.start, c.fps);
        EXPECT_GE(scale.Current(), RenderScale::adaptiveLowest);
        RunFrames(scale, c.machine, 400);
        EXPECT_GE(scale.Current(), c.lowest - 1e-4f);
        EXPECT_LE(scale.Current(), c.highest + 1e-4f);
        // Settled: a long run on the same machine changes nothing more.
        EXPECT_EQ(Changes(RunFrames(scale, c.machine, 400)), 0);
        const double budget = 1.0 / c.fps;
        if (scale.Current() > RenderScale::adaptiveLowest) {
            EXPECT_LE(c.machine.FrameSeconds(scale.Current()), budget * RenderScale::toleranceToShrink)
                << "it holds the frame rate wherever it can";
        }
    }
}

TEST(RenderScale, MovesOnlyAfterAWholeWindowOfFramesAndInSmallSteps)
{
    RenderScale scale;
    scale.Configure(1.0f, 30);
    const Machine slow{12.0, 98.0};
    std::vector<float> scales = RunFrames(scale, slow, static_cast<int>(RenderScale::framesPerDecision) - 1);
    EXPECT_EQ(Changes(scales), 0) << "not before a whole window";
    EXPECT_FLOAT_EQ(scale.Current(), 1.0f);

    scales = RunFrames(scale, slow, 200);
    float previous = 1.0f;
    // The frames of the first run count towards the first window.
    int sinceChange = static_cast<int>(RenderScale::framesPerDecision) - 1;
    for (float now : scales) {
        ++sinceChange;
        if (now != previous) {
            EXPECT_LE(previous - now, RenderScale::largestStepDown + 1e-4f);
            EXPECT_GE(sinceChange, static_cast<int>(RenderScale::framesPerDecision));
            sinceChange = 0;
        }
        previous = now;
    }
}

TEST(RenderScale, ASingleSlowFrameMovesNothing)
{
    RenderScale scale;
    scale.Configure(1.0f, 30);
    const Machine fast{5.0, 15.0};
    for (int i = 0; i < 100; ++i) {
        // Every eighth frame a hitch of half a second.
        scale.Observe(i % 8 == 3 ? 0.5 : fast.FrameSeconds(scale.Current()));
        ASSERT_FLOAT_EQ(scale.Current(), 1.0f) << "frame " << i;
    }
}

TEST(RenderScale, ReconfiguringStartsOverAndTheSameValuesKeepTheState)
{
    RenderScale scale;
    scale.Configure(1.0f, 30);
    RunFrames(scale, {12.0, 98.0}, 200);
    ASSERT_FLOAT_EQ(scale.Current(), 0.5f);
    scale.Configure(1.0f, 30);
    EXPECT_FLOAT_EQ(scale.Current(), 0.5f) << "the same settings again keep the adapted scale";
    scale.Configure(1.0f, 0);
    EXPECT_FLOAT_EQ(scale.Current(), 1.0f) << "turning adaptation off gives back the player's scale";
    EXPECT_FALSE(scale.Observe(1.0));
    EXPECT_FALSE(scale.Observe(std::nan("")));
}

} // namespace
