#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace oru::quor::Audio {

// How a sound carries to the listener: how it fades with distance (OpenAL's
// clamped inverse distance: full up to referenceDistance, then falling as
// rolloffFactor says) and how long it takes to arrive.
struct Carry {
    float referenceDistance = 2.0f;
    float rolloffFactor = 1.0f;
    // A buffer of silence in the played buffer's format, and how many of its
    // frames play before the sound; without one, or in another format, the
    // sound starts at once.
    std::uint32_t silence = 0;
    int silenceFrames = 0;
    int delayFrames = 0;
};

// One OpenAL source. Needs a current context; a source that could not be
// made has id 0 and does nothing.
// Move-only: the destructor stops and deletes the source.
class SoundSource {
  public:
    SoundSource();
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;
    SoundSource(SoundSource&& other) noexcept;
    SoundSource& operator=(SoundSource&& other) noexcept;

    // Starts buffer from its beginning: at a world point, or with headRelative
    // at that offset from the listener, carried as carry says. Returns at once.
    void Play(std::uint32_t buffer, const glm::vec3& position, bool headRelative, float gain, const Carry& carry = {});
    void Stop();
    // Holds a playing sound where it is, and lets a held one go on.
    void Pause();
    void Resume();
    bool IsPlaying() const;
    std::uint32_t Id() const { return id; }

  private:
    void Release() noexcept;

    std::uint32_t id = 0;
};

} // namespace oru::quor::Audio
