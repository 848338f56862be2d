#include "audio/SoundSource.h"

#include <AL/al.h>

#include <utility>

namespace oru::quor::Audio {

namespace {

// A target across a room is still clearly heard; sounds fade with distance
// beyond a couple of metres.
constexpr float referenceDistance = 2.0f;
constexpr float rolloffFactor = 1.0f;

} // namespace

SoundSource::SoundSource()
{
    ALuint name = 0;
    alGetError();
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR) {
        return;
    }
    id = name;
    alSourcef(name, AL_REFERENCE_DISTANCE, referenceDistance);
    alSourcef(name, AL_ROLLOFF_FACTOR, rolloffFactor);
}

SoundSource::~SoundSource()
{
    Release();
}

SoundSource::SoundSource(SoundSource&& other) noexcept : id(std::exchange(other.id, 0u)) {}

SoundSource& SoundSource::operator=(SoundSource&& other) noexcept
{
    if (this != &other) {
        Release();
        id = std::exchange(other.id, 0u);
    }
    return *this;
}

void SoundSource::Play(std::uint32_t buffer, const glm::vec3& position, bool headRelative, float gain)
{
    if (id == 0) {
        return;
    }
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(id, AL_SOURCE_RELATIVE, headRelative ? AL_TRUE : AL_FALSE);
    alSource3f(id, AL_POSITION, position.x, position.y, position.z);
    alSourcef(id, AL_GAIN, gain);
    alSourcePlay(id);
}

void SoundSource::Stop()
{
    if (id != 0) {
        alSourceStop(id);
    }
}

void SoundSource::Pause()
{
    if (IsPlaying()) {
        alSourcePause(id);
    }
}

void SoundSource::Resume()
{
    if (id == 0) {
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) {
        alSourcePlay(id);
    }
}

bool SoundSource::IsPlaying() const
{
    if (id == 0) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void SoundSource::Release() noexcept
{
    if (id != 0) {
        const ALuint name = id;
        alSourceStop(name);
        // A buffer cannot be deleted while a source still holds it.
        alSourcei(name, AL_BUFFER, 0);
        alDeleteSources(1, &name);
        id = 0;
    }
}

} // namespace oru::quor::Audio
