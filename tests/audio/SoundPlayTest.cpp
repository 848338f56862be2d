#include "OpenALConfig.h"

#include "audio/Footsteps.h"
#include "audio/GameAudio.h"
#include "audio/SoundBank.h"
#include "audio/SourcePool.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The pieces of the sound system: which source a new sound takes, how footsteps
// are paced, and the OpenAL objects' owners on a device that plays into nothing.

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Audio;
using namespace oru::quor::Testing;

struct SlotCase {
    const char* name;
    std::vector<SourceSlot> slots;
    int priority;
    std::optional<std::size_t> expected;
};

TEST(ChooseSlot, IdleFirstThenOldestOfTheLowestPriorityNeverAMoreImportantOne)
{
    const std::vector<SlotCase> cases{
        {"idle slot wins over any playing one", {{true, 0, 1}, {false, 3, 9}, {false, 0, 2}}, 1, 1},
        {"all busy, same priority: the oldest", {{true, 1, 5}, {true, 1, 2}, {true, 1, 7}}, 1, 1},
        {"all busy: a step gives way before an older shot", {{true, 1, 1}, {true, 0, 8}, {true, 1, 3}}, 1, 1},
        {"lowest first, then oldest among them", {{true, 0, 9}, {true, 2, 1}, {true, 0, 4}}, 3, 2},
        {"a cue takes the oldest shot", {{true, 3, 1}, {true, 1, 6}, {true, 1, 4}}, 3, 2},
        {"nothing less important: dropped", {{true, 3, 1}, {true, 2, 2}}, 1, std::nullopt},
        {"a step never takes a shot's source", {{true, 1, 1}}, 0, std::nullopt},
        {"no sources at all", {}, 3, std::nullopt},
    };
    for (const SlotCase& c : cases) {
        EXPECT_EQ(ChooseSlot(c.slots, c.priority), c.expected) << c.name;
    }
}

// Steps due while walking from the origin along path, one update per point.
int StepsAlong(Footsteps& steps, const std::vector<glm::vec3>& path, bool walking = true)
{
    int count = 0;
    for (const glm::vec3& point : path) {
        count += steps.Advance(point, walking) ? 1 : 0;
    }
    return count;
}

std::vector<glm::vec3> Line(glm::vec3 from, glm::vec3 direction, float length, float step)
{
    std::vector<glm::vec3> points;
    for (float d = 0.0f; d <= length + 1e-4f; d += step) {
        points.push_back(from + direction * d);
    }
    return points;
}

TEST(Footsteps, OneStepPerStrideOfFloorWalkedAndAtMostOneAFrame)
{
    struct Case {
        float perFrame;
        int steps;
    };
    // Ten strides: the frames shorter than a stride step ten times; frames of a
    // stride and a half step every frame, but owe nothing for the halves.
    for (const Case c : {Case{0.05f, 10}, Case{0.6f, 10}, Case{2.9f, 10}, Case{Footsteps::stride * 1.5f, 6}}) {
        Footsteps steps;
        const float length = 10.0f * Footsteps::stride;
        const int count = StepsAlong(steps, Line({1, 1.7f, 1}, glm::normalize(glm::vec3(1, 0, 1)), length, c.perFrame));
        EXPECT_NEAR(count, c.steps, 1) << c.perFrame << " units a frame";
    }
}

TEST(Footsteps, NoStepsFlyingUpDownOrStandingOrWhenMovedFar)
{
    Footsteps steps;
    EXPECT_EQ(StepsAlong(steps, Line({0, 0, 0}, {1, 0, 0}, 30.0f, 0.5f), false), 0) << "free flight";
    EXPECT_EQ(StepsAlong(steps, Line({30, 0, 0}, {0, 1, 0}, 30.0f, 0.5f)), 0) << "straight up";
    EXPECT_EQ(StepsAlong(steps, std::vector<glm::vec3>(50, glm::vec3(30, 30, 0))), 0) << "standing";
    // A new level puts the player back at the start: that jump is not a walk.
    steps.Reset();
    EXPECT_EQ(StepsAlong(steps, {{-200, 1.7f, 5}, {-200, 1.7f, 5}}), 0) << "moved to the start";
    // Flying did not bank distance for the first steps on foot.
    EXPECT_EQ(StepsAlong(steps, Line({-200, 1.7f, 5}, {0, 0, 1}, Footsteps::stride * 0.9f, 0.3f)), 0);
    EXPECT_EQ(StepsAlong(steps, {{-200, 1.7f, 5 + Footsteps::stride * 1.05f}}), 1);
}

// OpenAL plays into nothing, so buffers and sources exist without a sound card.
class NullDevice : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ChooseOpenALOutput("null"); }
    void SetUp() override
    {
        device = AudioDevice::Open();
        ASSERT_TRUE(device) << "OpenAL's null output did not open";
    }
    std::optional<AudioDevice> device;
};

std::string BuiltSound(std::string_view file)
{
    return (fs::path(QUORAX_BINARY_DIR) / "assets" / file).string();
}

TEST_F(NullDevice, ABrokenSoundFileIsNamedAndOnlyThatSoundIsSilent)
{
    const fs::path folder = fs::absolute("broken-sounds");
    fs::remove_all(folder);
    fs::create_directories(folder / "sounds");
    for (const std::string_view file : soundFiles) {
        fs::copy_file(BuiltSound(file), folder / file);
    }
    fs::remove(folder / SoundFile(Sound::Hit));
    // Cut inside its header.
    const std::string shot = ReadFile(folder / SoundFile(Sound::Shot));
    WriteFile(folder / SoundFile(Sound::Shot), shot.substr(0, 30));
    WriteFile(folder / SoundFile(Sound::Step), "RIFF not a sound");
    // A FIFO nobody writes to, and a device that never ends: the load must not wait on either.
    fs::remove(folder / SoundFile(Sound::Impact));
    ASSERT_EQ(mkfifo((folder / SoundFile(Sound::Impact)).c_str(), 0644), 0);
    fs::remove(folder / SoundFile(Sound::Finish));
    fs::create_symlink("/dev/zero", folder / SoundFile(Sound::Finish));

    std::vector<std::string> reports;
    alarm(60); // a hang ends the test program instead of the whole run
    const SoundBank bank([&](std::string_view file) { return (folder / file).string(); },
                         [&](const std::string& message) { reports.push_back(message); });
    alarm(0);
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        "ERROR: unable to load sound: " + (folder / SoundFile(Sound::Impact)).string() +
                            " (it is a FIFO, not a regular file)"),
              reports.end());
    for (const Sound broken : {Sound::Hit, Sound::Shot, Sound::Step, Sound::Impact, Sound::Finish}) {
        const std::string path = (folder / SoundFile(broken)).string();
        EXPECT_EQ(
            std::count_if(reports.begin(), reports.end(),
                          [&](const std::string& r) { return r.starts_with("ERROR: unable to load sound: " + path); }),
            1)
            << path;
        EXPECT_EQ(bank.Buffer(broken), 0u);
    }
    for (const Sound fine : {Sound::HitDull, Sound::Start, Sound::FinishAll, Sound::NewLevel}) {
        EXPECT_NE(bank.Buffer(fine), 0u);
        EXPECT_EQ(alIsBuffer(bank.Buffer(fine)), AL_TRUE);
    }
}

TEST_F(NullDevice, ABurstOfShotsKeepsEverySourceAndACueStillGetsOne)
{
    std::string error;
    std::optional<SoundBuffer> shot = SoundBuffer::Load(BuiltSound(SoundFile(Sound::Shot)), error);
    std::optional<SoundBuffer> cue = SoundBuffer::Load(BuiltSound(SoundFile(Sound::Start)), error);
    ASSERT_TRUE(shot && cue) << error;
    SourcePool pool(4);
    ASSERT_EQ(pool.Size(), 4u);
    for (int i = 0; i < 10; ++i) {
        pool.Play(shot->Id(), 1, glm::vec3(0.0f), true, 1.0f);
    }
    EXPECT_EQ(pool.PlayingCount(), 4u);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    for (int i = 0; i < 4; ++i) {
        pool.Play(cue->Id(), 3, glm::vec3(0.0f), true, 1.0f);
    }
    pool.Play(shot->Id(), 1, glm::vec3(0.0f), true, 1.0f);
    pool.Play(shot->Id(), 0, glm::vec3(0.0f), true, 1.0f);
    EXPECT_EQ(pool.PlayingCount(), 4u);
    pool.StopAll();
    EXPECT_EQ(pool.PlayingCount(), 0u);
}

TEST_F(NullDevice, OwnersFreeTheirObjectsAndMovesHandThemOver)
{
    std::string error;
    std::optional<SoundBuffer> loaded = SoundBuffer::Load(BuiltSound(SoundFile(Sound::Impact)), error);
    ASSERT_TRUE(loaded) << error;
    const std::uint32_t bufferId = loaded->Id();
    std::uint32_t sourceId = 0;
    {
        SoundBuffer buffer = std::move(*loaded);
        EXPECT_EQ(loaded->Id(), 0u);
        SoundSource first;
        sourceId = first.Id();
        ASSERT_NE(sourceId, 0u);
        first.Play(buffer.Id(), glm::vec3(1, 0, 0), false, 1.0f);
        SoundSource second(std::move(first));
        EXPECT_EQ(first.Id(), 0u);
        EXPECT_TRUE(second.IsPlaying());
        SoundSource third;
        third = std::move(second);
        EXPECT_EQ(third.Id(), sourceId);
        // The sources go before the buffer they play, declared after it.
    }
    EXPECT_EQ(alIsSource(sourceId), AL_FALSE);
    EXPECT_EQ(alIsBuffer(bufferId), AL_FALSE);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST(DefaultOutput, LookingForADeviceWritesNothingToStandardError)
{
    if (std::getenv("ALSOFT_CONF") != nullptr) {
        GTEST_SKIP() << "OpenAL is set up otherwise in this process; run this case alone";
    }
    // Without a sound card ALSA and OpenAL would each complain here.
    ::testing::internal::CaptureStderr();
    const std::optional<AudioDevice> device = AudioDevice::Open();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(SoundOff, TurnedOffOpensNoDeviceAndSaysNothing)
{
    ChooseOpenALOutput("null");
    ::testing::internal::CaptureStdout();
    GameAudio audio(AudioSettings{0.5f, false});
    audio.PlayShot(glm::vec3(0.0f));
    audio.PlayFinish(true);
    audio.Update({}, true);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(audio.IsOn());
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

} // namespace
