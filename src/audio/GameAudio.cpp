#include "audio/GameAudio.h"

#include "tools/AssetPath.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include <AL/al.h>

#include <array>

namespace oru::quor::Audio {

namespace {

// How each sound plays: which sounds give way when the pool is full (the lowest
// priority first), how loud it is against the others, and whether it comes
// from where a shot landed.
struct SoundUse {
    int priority;
    float gain;
    bool fromImpact;
};

constexpr std::array<SoundUse, static_cast<std::size_t>(Sound::Count)> soundUses{{
    {1, 0.7f, false},  // Shot
    {2, 1.0f, true},   // Hit
    {2, 1.0f, true},   // HitDull
    {1, 1.0f, true},   // Impact
    {3, 0.6f, false},  // Start
    {3, 0.6f, false},  // Finish
    {3, 0.6f, false},  // FinishAll
    {0, 0.35f, false}, // Step
    {3, 0.6f, false},  // NewLevel
    {3, 0.6f, false},  // LastTarget
}};

const SoundUse& UseOf(Sound sound)
{
    return soundUses[static_cast<std::size_t>(sound)];
}

// Footsteps come from below the ears.
const glm::vec3 feet(0.0f, -1.5f, 0.0f);

// Units are metres: what a shot meets is heard after the shot, by its distance
// over the speed of sound (a wall at 6 units: 17 ms), which sets the two apart.
constexpr float speedOfSound = 343.0f;
// Every sound is full up to a couple of metres and fades beyond. What a shot
// meets fades far more gently, so a wall at the far end of a shot's range is
// still heard over the shot, as that is all a miss tells the player.
constexpr float referenceDistance = 2.0f;
constexpr float impactReferenceDistance = 6.0f;
constexpr float impactRolloff = 0.25f;
// The generated sounds' rate, which the silence before a delayed sound shares;
// long enough for the far end of a shot's range and the last target's pause.
constexpr int silenceRate = 44100;
constexpr double silenceSeconds = 0.25;

int FramesOf(double seconds)
{
    return static_cast<int>(seconds * silenceRate + 0.5);
}

} // namespace

GameAudio::GameAudio(const AudioSettings& settings)
{
    const StartUpStep step("sounds");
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
    silence = SoundBuffer::Silence(FramesOf(silenceSeconds), silenceRate);
    pool.emplace(sourceCount);
}

Carry GameAudio::Delayed(double seconds) const
{
    Carry carry;
    carry.referenceDistance = referenceDistance;
    if (silence) {
        carry.silence = silence->Id();
        carry.silenceFrames = silence->Frames();
        carry.delayFrames = FramesOf(seconds);
    }
    return carry;
}

void GameAudio::PlayAt(Sound sound, const glm::vec3& point)
{
    const std::uint32_t buffer = bank.Buffer(sound);
    if (!pool || buffer == 0) {
        return;
    }
    Carry carry;
    carry.referenceDistance = referenceDistance;
    if (UseOf(sound).fromImpact) {
        carry = Delayed(glm::length(point - listenerPosition) / speedOfSound);
        carry.referenceDistance = impactReferenceDistance;
        carry.rolloffFactor = impactRolloff;
    }
    pool->Play(buffer, UseOf(sound).priority, point, false, UseOf(sound).gain, carry);
}

void GameAudio::PlayNearListener(Sound sound, const glm::vec3& offset, double delaySeconds)
{
    const std::uint32_t buffer = bank.Buffer(sound);
    if (pool && buffer != 0) {
        pool->Play(buffer, UseOf(sound).priority, offset, true, UseOf(sound).gain, Delayed(delaySeconds));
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

void GameAudio::PlayLastTarget()
{
    PlayNearListener(Sound::LastTarget, glm::vec3(0.0f), lastTargetPause);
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
    listenerPosition = pose.position;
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
