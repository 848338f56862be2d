#include "support/BotPlayer.h"
#include "support/BotRoute.h"
#include "OpenALConfig.h"
#include "WavAnalysis.h"

#include "app/InputBindings.h"
#include "audio/GameAudio.h"
#include "audio/SoundCues.h"
#include "support/TestGame.h"
#include "config/Settings.h"
#include "world/Camera.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

#include <chrono>
#include <cstdlib>
#include <thread>

// Whole games by the scripted player with the game's sound system on. OpenAL
// writes what it plays into a file, in real time, so each event the game asked
// for can be found in it at the moment it was asked for.

namespace {

using namespace oru::quor;
using namespace oru::quor::Testing;
using Clock = std::chrono::steady_clock;
using Renderer::OpenGL::OpenGLRenderer;

constexpr std::uint32_t seed = 42;
constexpr float frameTime = 0.15f;

// The renderer of this process, on seed, small and without shadows. Never
// destroyed, as in the other bot games: its context stays current to the end.
TestGame& Game()
{
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::RngMode] = 1;
    settings.intSettings[IntSetting::RngSeed] = seed;
    settings.intSettings[IntSetting::ScreenWidth] = 320;
    settings.intSettings[IntSetting::ScreenHeight] = 180;
    settings.shadowMode = 0;
    static TestGame& run = *new TestGame("game-sounds-history.csv");
    glfwInit();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    run.renderer.Initialize();
    App::InstallInputCallbacks(run.renderer.WindowHandle(), run.context);
    std::atexit([] {
        App::KeyCallback(run.renderer.WindowHandle(), GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
        run.renderer.Render();
    });
    return run;
}

// OpenAL reads its configuration once a process: a second choice cannot work.
bool ChooseOutputOnce(const std::string& drivers, const std::filesystem::path& wave = {})
{
    static std::string chosen;
    if (!chosen.empty()) {
        return chosen == drivers;
    }
    chosen = drivers;
    ChooseOpenALOutput(drivers, wave);
    return true;
}

// Passes every event on and notes when it came, in seconds since zero.
class NotingSounds final : public Audio::GameSounds {
  public:
    struct Event {
        std::string kind;
        double at;
        // When its sound starts after the call, and how long it rings from then.
        double delay = 0.0;
        double rings = ordinaryRing;
    };
    // The events' sounds last up to 0.45 s, the last target's cue 0.65 s.
    static constexpr double ordinaryRing = 0.45;
    static constexpr double lastTargetRing = 0.65;
    NotingSounds(Audio::GameSounds& passOn, Clock::time_point start) : inner(passOn), zero(start) {}

    void PlayShot(const glm::vec3& from) override { Note("shot"), inner.PlayShot(from); }
    void PlayHit(const glm::vec3& point, bool alreadyHit) override
    {
        Note(alreadyHit ? "dull hit" : "hit");
        inner.PlayHit(point, alreadyHit);
    }
    void PlayImpact(const glm::vec3& point) override { Note("impact"), inner.PlayImpact(point); }
    void PlayStart() override { Note("start"), inner.PlayStart(); }
    void PlayLastTarget() override
    {
        Note("last target", Audio::GameAudio::lastTargetPause, lastTargetRing);
        inner.PlayLastTarget();
    }
    void PlayFinish(bool allTargetsHit) override
    {
        Note(allTargetsHit ? "finish, all hit" : "finish");
        inner.PlayFinish(allTargetsHit);
    }
    void PlayNewLevel() override { Note("new level"), inner.PlayNewLevel(); }
    // The bot walks several times a person's pace in wall-clock time: its
    // footsteps would bury the events. They are paced by distance, tested apart.
    void Update(const Audio::ListenerPose& pose, bool /*walking*/) override { inner.Update(pose, false); }
    void SetPaused(bool paused) override { Note(paused ? "paused" : "resumed"), inner.SetPaused(paused); }
    void SetVolume(float volume, bool enabled) override { inner.SetVolume(volume, enabled); }

    std::size_t Count(const std::string& kind) const
    {
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; }));
    }

    std::vector<Event> events;

  private:
    void Note(const std::string& kind, double delay = 0.0, double rings = ordinaryRing)
    {
        events.push_back({kind, std::chrono::duration<double>(Clock::now() - zero).count(), delay, rings});
    }
    Audio::GameSounds& inner;
    Clock::time_point zero;
};

double Since(Clock::time_point zero)
{
    return std::chrono::duration<double>(Clock::now() - zero).count();
}

TEST(GameSounds, EachEventIsHeardWhenItHappensAndAHitToTheLeftOnTheLeft)
{
    const std::filesystem::path wave = std::filesystem::absolute("game.wav");
    if (!ChooseOutputOnce("wave", wave)) {
        GTEST_SKIP() << "OpenAL was set up otherwise in this process; run this case alone";
    }
    TestGame& run = Game();
    OpenGLRenderer& renderer = run.renderer;
    std::vector<NotingSounds::Event> events;
    double leftAt = 0.0;
    double rightAt = 0.0;
    {
        // The file starts with the context, before the sounds are loaded.
        const Clock::time_point zero = Clock::now();
        Audio::GameAudio audio(Audio::AudioSettings{});
        ASSERT_TRUE(audio.IsOn()) << "OpenAL's wave output did not open";
        NotingSounds noting(audio, zero);
        renderer.SetSounds(&noting);
        std::optional<Audio::SoundCues> cues(std::in_place, run.game, noting);

        BotPlayer bot(run.context, frameTime);
        ::testing::internal::CaptureStdout();
        const bool played = bot.Play(PlanRoute(bot.Rooms()));
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(played) << bot.failure;
        ASSERT_TRUE(run.game.Stats().finished);

        // Once the cues have faded: a new level, which a fast game's finish may
        // not be (the last target's cue can still ring), is heard out of silence.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        bot.PressKey(GLFW_KEY_F5);
        bot.Frame();

        // Then a hit three units to the player's left, then right.
        const Renderer::OpenGL::Camera& camera = *renderer.PlayerCamera();
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        leftAt = Since(zero);
        audio.PlayHit(camera.position - 3.0f * camera.right, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        rightAt = Since(zero);
        audio.PlayHit(camera.position + 3.0f * camera.right, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));

        cues.reset();
        renderer.SetSounds(nullptr);
        events = noting.events;
        EXPECT_GE(noting.Count("shot"), 1u);
        EXPECT_GE(noting.Count("hit"), 1u);
        EXPECT_EQ(noting.Count("start"), 1u);
        EXPECT_EQ(noting.Count("finish, all hit"), 1u);
        EXPECT_EQ(noting.Count("last target"), 1u);
        EXPECT_EQ(noting.Count("new level"), 1u);
    }

    const DecodedSound sound = DecodeSound(wave.string());
    ASSERT_EQ(sound.channels, 2) << wave;
    ASSERT_EQ(sound.rate, 44100);
    ASSERT_GT(sound.Frames(), static_cast<std::size_t>(rightAt * sound.rate));
    const std::vector<double> onsets = Onsets(sound, 0.01);
    ASSERT_FALSE(onsets.empty());
    ASSERT_FALSE(events.empty());
    // The file starts somewhere within the device's opening: the first event,
    // heard out of silence, sets where the clock's zero lies in it.
    const double offset = onsets.front() - events.front().at;
    EXPECT_LT(std::abs(offset), 0.1) << "the first sound is far from the first event";
    // A sound that starts while an earlier one still rings rises too little to
    // be found as an onset of its own, so only the events heard out of silence
    // are looked for, with the events of the same instant; a fast machine plays
    // the whole game in a few seconds. A delayed cue rings from its own start.
    constexpr double sameInstant = 0.02;
    double previousStart = -1.0;
    double silentFrom = 0.0;
    bool previousLookedFor = false;
    std::size_t lookedFor = 0;
    for (const NotingSounds::Event& event : events) {
        const double start = event.at + event.delay;
        const bool lookFor = std::abs(start - previousStart) < sameInstant ? previousLookedFor : start >= silentFrom;
        previousStart = start;
        previousLookedFor = lookFor;
        silentFrom = std::max(silentFrom, start + event.rings);
        if (!lookFor) {
            continue;
        }
        ++lookedFor;
        // The mixer takes new sounds up at its next update, within a couple of
        // its 23 ms periods, the first event's too.
        const double expected = start + offset;
        const bool heard = std::any_of(onsets.begin(), onsets.end(),
                                       [&](double t) { return t >= expected - 0.05 && t <= expected + 0.06; });
        EXPECT_TRUE(heard) << event.kind << " at " << event.at << " s has no onset near it";
    }
    EXPECT_GE(lookedFor, 2u) << "at least the start and the new level are heard out of silence";

    const double leftOfLeft = RmsLevel(sound, leftAt, leftAt + 0.3, 0);
    const double rightOfLeft = RmsLevel(sound, leftAt, leftAt + 0.3, 1);
    const double leftOfRight = RmsLevel(sound, rightAt, rightAt + 0.3, 0);
    const double rightOfRight = RmsLevel(sound, rightAt, rightAt + 0.3, 1);
    EXPECT_GT(leftOfLeft, 0.01);
    EXPECT_GT(leftOfLeft, 3.0 * rightOfLeft) << "a hit on the left";
    EXPECT_GT(rightOfRight, 3.0 * leftOfRight) << "a hit on the right";
}

TEST(GameSounds, WithoutADeviceOneWarningAndTheGameIsPlayedToTheEnd)
{
    if (!ChooseOutputOnce("none")) {
        GTEST_SKIP() << "OpenAL was set up otherwise in this process; run this case alone";
    }
    TestGame& run = Game();
    OpenGLRenderer& renderer = run.renderer;
    ::testing::internal::CaptureStdout();
    Audio::GameAudio audio(Audio::AudioSettings{});
    renderer.SetSounds(&audio);
    std::optional<Audio::SoundCues> cues(std::in_place, run.game, audio);
    BotPlayer bot(run.context, frameTime);
    const bool played = bot.Play(PlanRoute(bot.Rooms()));
    cues.reset();
    renderer.SetSounds(nullptr);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(played) << bot.failure;

    EXPECT_FALSE(audio.IsOn());
    EXPECT_TRUE(run.game.Stats().finished);
    EXPECT_TRUE(run.game.Stats().allTargetsHit);
    const std::string warning = "WARNING: no audio device, sound is off\n";
    EXPECT_EQ(out.rfind(warning, 0), 0u) << out;
    EXPECT_EQ(out.find(warning, 1), std::string::npos) << out;
    EXPECT_NE(out.find("Here you go!\n"), std::string::npos);
    const std::string log = ReadLog();
    const auto first = log.find(warning);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(warning, first + 1), std::string::npos);
}

} // namespace
