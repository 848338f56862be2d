#pragma once

#include "audio/AudioDevice.h"
#include "audio/AudioSettings.h"
#include "audio/Footsteps.h"
#include "audio/GameSounds.h"
#include "audio/SoundBank.h"
#include "audio/SourcePool.h"

#include <optional>

namespace oru::quor::Audio {

// The game's sounds through OpenAL: one device and context, the decoded sounds,
// a pool of sources and the listener. Without a device, or with sound turned
// off, every call does nothing.
class GameAudio final : public GameSounds {
  public:
    // Sources shared by all sounds; a burst of shots fits with room to spare.
    static constexpr std::size_t sourceCount = 16;
    // The last target's cue waits for the shot and the hit to ring out a little.
    static constexpr double lastTargetPause = 0.15;

    // Opens the default device unless the settings turn sound off. Finding none
    // is said once, on standard output and in the log. The sound files come
    // from the asset folder.
    explicit GameAudio(const AudioSettings& settings);
    // Sources stop and go before the buffers they play, then the context.
    ~GameAudio() override = default;

    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    bool IsOn() const { return device.has_value(); }
    std::size_t PlayingCount() const { return pool ? pool->PlayingCount() : 0; }

    void PlayShot(const glm::vec3& from) override;
    void PlayHit(const glm::vec3& point, bool alreadyHit) override;
    void PlayImpact(const glm::vec3& point) override;
    void PlayStart() override;
    void PlayLastTarget() override;
    void PlayFinish(bool allTargetsHit) override;
    void PlayNewLevel() override;
    void Update(const ListenerPose& pose, bool walking) override;
    void SetPaused(bool paused) override;
    // Sound turned on in a game that started without it opens the device then.
    void SetVolume(float volume, bool enabled) override;

  private:
    // The device, the listener's loudness, the sounds and the sources.
    void Open(float volume);
    // Hit and impact sounds come from afar: after their distance's delay, and
    // fading gently; every other sound at once.
    void PlayAt(Sound sound, const glm::vec3& point);
    void PlayNearListener(Sound sound, const glm::vec3& offset, double delaySeconds = 0.0);
    // Starts after seconds of silence (none without the silence buffer).
    Carry Delayed(double seconds) const;

    // Declared in the order they are made; they go in reverse.
    std::optional<AudioDevice> device;
    SoundBank bank;
    std::optional<SoundBuffer> silence;
    std::optional<SourcePool> pool;
    Footsteps footsteps;
    // Where the last update put the listener: what a sound's delay is measured from.
    glm::vec3 listenerPosition{0.0f};
};

} // namespace oru::quor::Audio
