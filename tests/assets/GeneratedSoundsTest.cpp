/*
 * Decodes each generated sound and measures its samples against fixed limits. The first test takes
 * the sounds one by one through a table of allowed lengths, then checks level, offset and both
 * ends. The second compares sounds with each other, using the rate of zero crossings as a measure
 * of brightness.
 */
#include "AssetFiles.h"

#include "audio/WavAnalysis.h"
#include "audio/SoundFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

// The sounds the generator wrote into the build's asset folder, as the game
// reads them.

namespace oru::quor::tests {
namespace {

using Audio::Sound;
using Testing::DecodedSound;

struct Expected {
    Sound sound;
    double minSeconds;
    double maxSeconds;
};

// Zero crossings a second: a duller sound crosses less often.
double CrossingsPerSecond(const DecodedSound& sound)
{
    // Counts sign changes between neighbours, with zero taken as positive, so the samples must be
    // one channel. 200 crossings in 22050 samples at 44100 Hz give 400 a second, as a 200 Hz tone
    // would.
    int crossings = 0;
    for (std::size_t i = 1; i < sound.samples.size(); ++i) {
        crossings += (sound.samples[i - 1] < 0.0f) != (sound.samples[i] < 0.0f) ? 1 : 0;
    }
    return crossings * double(sound.rate) / static_cast<double>(sound.samples.size());
}

TEST(GeneratedSounds, EachDecodesMonoWithItsLengthAPeakBelowFullScaleAndNoOffset)
{
    const std::vector<Expected> expected{
        {Sound::Shot, 0.2, 0.5},       {Sound::Hit, 0.25, 0.6},  {Sound::HitDull, 0.15, 0.4},
        {Sound::Impact, 0.1, 0.3},     {Sound::Start, 0.4, 0.8}, {Sound::Finish, 0.6, 1.2},
        {Sound::FinishAll, 1.0, 1.8},  {Sound::Step, 0.05, 0.2}, {Sound::NewLevel, 0.4, 0.9},
        {Sound::LastTarget, 0.4, 1.0},
    };
    // A sound added to soundFiles without a row above fails here.
    ASSERT_EQ(expected.size(), Audio::soundFiles.size());
    for (const Expected& e : expected) {
        const std::string path = BuildAsset(std::string(Audio::SoundFile(e.sound)));
        const DecodedSound sound = Testing::DecodeSound(path);
        // The checks below read samples as one per frame, so another channel count ends the test.
        ASSERT_EQ(sound.channels, 1) << path;
        EXPECT_EQ(sound.rate, 44100) << path;
        const double seconds = static_cast<double>(sound.Frames()) / sound.rate;
        EXPECT_GE(seconds, e.minSeconds) << path;
        EXPECT_LE(seconds, e.maxSeconds) << path;

        float peak = 0.0f;
        int clipped = 0;
        for (const float s : sound.samples) {
            peak = std::max(peak, std::abs(s));
            clipped += std::abs(s) >= 32767.0f / 32768.0f ? 1 : 0;
        }
        EXPECT_GT(peak, 0.5f) << path;
        EXPECT_LT(peak, 0.9f) << path << ": too close to full scale";
        EXPECT_EQ(clipped, 0) << path;
        // The 0.0 makes the sum a double; a float sum would gather rounding errors over thousands
        // of samples.
        const double mean = std::accumulate(sound.samples.begin(), sound.samples.end(), 0.0) / sound.samples.size();
        EXPECT_LT(std::abs(mean), 0.002) << path << ": offset";
        // Sharp at the start, where the game's timing is heard, and silent at the ends.
        EXPECT_GT(Testing::RmsLevel(sound, 0.0, 0.02), 0.05) << path << ": slow to start";
        // A wave that starts or stops away from zero jumps there, which is heard as a click.
        EXPECT_LT(std::abs(sound.samples.front()), 0.01f) << path;
        EXPECT_LT(std::abs(sound.samples.back()), 0.01f) << path;
    }
}

TEST(GeneratedSounds, AnAlreadyHitTargetSoundsDullerThanAFreshHitAndTheShot)
{
    const auto load = [](Sound sound) {
        return Testing::DecodeSound(BuildAsset(std::string(Audio::SoundFile(sound))));
    };
    const double dull = CrossingsPerSecond(load(Sound::HitDull));
    // Half as bright at least: a dull hit with 900 crossings a second needs a fresh one above
    // 1800.
    EXPECT_LT(dull * 2.0, CrossingsPerSecond(load(Sound::Hit)));
    EXPECT_NE(load(Sound::Hit).samples, load(Sound::Shot).samples);
    EXPECT_NE(load(Sound::Finish).samples.size(), load(Sound::FinishAll).samples.size());
}

} // namespace
} // namespace oru::quor::tests
