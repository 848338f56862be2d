#include "audio/GameAudio.h"

#include "tools/AssetPath.h"
#include "tools/Log.h"

#include <AL/al.h>

#include <array>

namespace oru::quor::Audio {

namespace {

// How each sound plays: which sounds give way when the pool is full (the lowest
// priority first) and how loud it is against the others.
struct SoundUse {
    int priority;
    float gain;
};

constexpr std::array<SoundUse, static_cast<std::size_t>(Sound::Count)> soundUses{{
    {1, 0.7f},  // Shot
    {2, 1.0f},  // Hit
    {2, 0.9f},  // HitDull
    {1, 0.8f},  // Impact
    {3, 0.6f},  // Start
    {3, 0.6f},  // Finish
    {3, 0.6f},  // FinishAll
    {0, 0.35f}, // Step
    {3, 0.6f},  // NewLevel
}};

const SoundUse& UseOf(Sound sound)
{
    return soundUses[static_cast<std::size_t>(sound)];
}

// Footsteps come from below the ears.
const glm::vec3 feet(0.0f, -1.5f, 0.0f);

} // namespace

GameAudio::GameAudio(const AudioSettings& settings)
{
    if (settings.enabled) {
        Open(settings.volume);
    }
}

void GameAudio::Open(float volume)
{
    device = AudioDevice::Open();
    if (!device) {
        ReportError("WARNING: no audio device, sound is off");
        return;
    }
    LogEvent("Sound device: " + device->Name());
    alListenerf(AL_GAIN, volume);
    bank = SoundBank([](std::string_view file) { return GetAssetPath(std::string(file)); },
                     [](const std::string& message) { ReportError(message); });
    pool.emplace(sourceCount);
}

void GameAudio::PlayAt(Sound sound, const glm::vec3& point)
{
    const std::uint32_t buffer = bank.Buffer(sound);
    if (pool && buffer != 0) {
        pool->Play(buffer, UseOf(sound).priority, point, false, UseOf(sound).gain);
    }
}

void GameAudio::PlayNearListener(Sound sound, const glm::vec3& offset)
{
    const std::uint32_t buffer = bank.Buffer(sound);
    if (pool && buffer != 0) {
        pool->Play(buffer, UseOf(sound).priority, offset, true, UseOf(sound).gain);
    }
}

void GameAudio::PlayShot(const glm::vec3& from)
{
    PlayAt(Sound::Shot, from);
}

void GameAudio::PlayHit(const glm::vec3& point, bool alreadyHit)
{
    PlayAt(alreadyHit ? Sound::HitDull : Sound::Hit, point);
}

void GameAudio::PlayImpact(const glm::vec3& point)
{
    PlayAt(Sound::Impact, point);
}

void GameAudio::PlayStart()
{
    PlayNearListener(Sound::Start, glm::vec3(0.0f));
}

void GameAudio::PlayFinish(bool allTargetsHit)
{
    PlayNearListener(allTargetsHit ? Sound::FinishAll : Sound::Finish, glm::vec3(0.0f));
}

void GameAudio::PlayNewLevel()
{
    footsteps.Reset();
    PlayNearListener(Sound::NewLevel, glm::vec3(0.0f));
}

void GameAudio::Update(const ListenerPose& pose, bool walking)
{
    if (!device) {
        return;
    }
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, pose.position.z);
    const std::array<float, 6> orientation{pose.front.x, pose.front.y, pose.front.z, pose.up.x, pose.up.y, pose.up.z};
    alListenerfv(AL_ORIENTATION, orientation.data());
    if (footsteps.Advance(pose.position, walking)) {
        PlayNearListener(Sound::Step, feet);
    }
}

void GameAudio::SetPaused(bool paused)
{
    if (!pool) {
        return;
    }
    if (paused) {
        pool->PauseAll();
    } else {
        pool->ResumeAll();
    }
}

void GameAudio::SetVolume(float volume, bool enabled)
{
    if (enabled && !device) {
        Open(volume);
        return;
    }
    if (device) {
        // Off keeps the device open and silent, so on again is at once.
        alListenerf(AL_GAIN, enabled ? volume : 0.0f);
    }
}

} // namespace oru::quor::Audio
