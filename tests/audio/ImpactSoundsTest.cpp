#include "OpenALConfig.h"
#include "WavAnalysis.h"

#include "audio/GameAudio.h"
#include "audio/SoundCues.h"
#include "game/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

// What a shot sounds like when it meets something, through OpenAL's wave-file
// output: the impact on a wall and the knock on a target hit before come after
// the shot by their distance, and loud enough to be heard over it.

namespace {

using namespace oru::quor;
using namespace oru::quor::Testing;
using Collision::ShotResult;

// Each take is one shot, heard out of silence: long enough apart for the
// longest sound to ring out, so the file splits into takes wherever it lags.
constexpr auto takeGap = std::chrono::milliseconds(900);
constexpr float silent = 0.003f;
constexpr double takeSeconds = 0.45;

struct Take {
    std::size_t start = 0; // first frame above silence
};

// Where each sound heard out of at least a third of a second of silence begins.
std::vector<Take> SplitTakes(const DecodedSound& sound)
{
    std::vector<Take> takes;
    const auto quiet = static_cast<std::size_t>(0.3 * sound.rate);
    std::size_t lastLoud = 0;
    bool any = false;
    for (std::size_t f = 0; f < sound.Frames(); ++f) {
        const bool loud = std::abs(sound.At(f, 0)) > silent || std::abs(sound.At(f, 1)) > silent;
        if (!loud) {
            continue;
        }
        if (!any || f - lastLoud > quiet) {
            takes.push_back({f});
        }
        any = true;
        lastLoud = f;
    }
    return takes;
}

// Both channels of a stretch of the file, frame by frame.
std::vector<float> Stretch(const DecodedSound& sound, std::size_t from, std::size_t frames)
{
    std::vector<float> out(frames * 2, 0.0f);
    for (std::size_t f = 0; f < frames && from + f < sound.Frames(); ++f) {
        out[2 * f] = sound.At(from + f, 0);
        out[2 * f + 1] = sound.At(from + f, 1);
    }
    return out;
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Seconds from the stretch's start to its first sample above a tenth of its peak.
double Onset(const std::vector<float>& samples, int rate)
{
    const float level = 0.1f * Peak(samples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > level) {
            return static_cast<double>(i / 2) / rate;
        }
    }
    return -1.0;
}

struct Case {
    const char* name;
    ShotResult::Kind kind;
    float distance;
};

// Every case is played twice: the shot into nothing, then the same shot meeting
// what the case names. The shot is the same in both, sample for sample, so the
// second take less the first, aligned on the shot, is what the shot met alone.
TEST(ImpactSounds, WallsAndKnocksComeAfterTheShotByTheirDistanceAndWithinSixDecibelsOfIt)
{
    const std::filesystem::path wave = std::filesystem::absolute("impacts.wav");
    ChooseOpenALOutput("wave", wave);
    const std::vector<Case> cases{
        {"wall at 6", ShotResult::Kind::Wall, 6.0f},    {"wall at 15", ShotResult::Kind::Wall, 15.0f},
        {"wall at 24", ShotResult::Kind::Wall, 24.0f},  {"first hit at 10", ShotResult::Kind::Target, 10.0f},
        {"knock at 6", ShotResult::Kind::Target, 6.0f}, {"knock at 15", ShotResult::Kind::Target, 15.0f},
    };
    {
        Audio::GameAudio audio(Audio::AudioSettings{});
        ASSERT_TRUE(audio.IsOn()) << "OpenAL's wave output did not open";
        Game::GameSession game("impact-sounds-history.csv");
        Audio::SoundCues cues(game, audio);
        game.BeginLevel({0, 1}, 1, 3);
        // Started without the start's cue, which would be a take of its own.
        ::testing::internal::CaptureStdout();
        game.MutableStats().Start();
        ::testing::internal::GetCapturedStdout();
        // The player at the origin looking along -z; what the shot meets lies ahead.
        audio.Update({}, false);
        std::this_thread::sleep_for(takeGap);
        for (const Case& c : cases) {
            game.Shoot(glm::vec3(0.0f), ShotResult{});
            std::this_thread::sleep_for(takeGap);
            const ShotResult met{c.kind, {0.0f, 0.0f, -c.distance}, {0.0f, 0.0f, 1.0f}, 0};
            game.Shoot(glm::vec3(0.0f), met);
            std::this_thread::sleep_for(takeGap);
        }
    }

    const DecodedSound sound = DecodeSound(wave.string());
    ASSERT_EQ(sound.channels, 2) << wave;
    const std::vector<Take> takes = SplitTakes(sound);
    ASSERT_EQ(takes.size(), 2 * cases.size()) << "a take for each shot";
    const auto frames = static_cast<std::size_t>(takeSeconds * sound.rate);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::vector<float> shot = Stretch(sound, takes[2 * i].start, frames);
        std::vector<float> met = Stretch(sound, takes[2 * i + 1].start, frames);
        for (std::size_t s = 0; s < met.size(); ++s) {
            met[s] -= shot[s];
        }
        const double decibels = 20.0 * std::log10(Peak(met) / Peak(shot));
        const double after = Onset(met, sound.rate) - Onset(shot, sound.rate);
        EXPECT_GE(decibels, -6.0) << c.name;
        EXPECT_LE(decibels, 6.0) << c.name << ": louder than the shot itself";
        // The mixer may start the second sound one of its periods (23 ms) later.
        EXPECT_GE(after, 0.015) << c.name;
        EXPECT_LE(after, c.distance / 343.0 + 0.05) << c.name;
        std::printf("%-16s peak %+5.1f dB against the shot, onset %5.1f ms after it\n", c.name, decibels, 1e3 * after);
    }
}

} // namespace
