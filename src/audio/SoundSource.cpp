#include "audio/SoundSource.h"

#include <AL/al.h>

#include <algorithm>
#include <utility>

namespace oru::quor::Audio {

SoundSource::SoundSource()
{
    ALuint name = 0;
    alGetError();
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR) {
        return;
    }
    id = name;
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

void SoundSource::Play(std::uint32_t buffer, const glm::vec3& position, bool headRelative, float gain,
                       const Carry& carry)
{
    if (id == 0) {
        return;
    }
    alSourceStop(id);
    // Emptied first: a source that last played a queue takes a single buffer
    // again, and one that played a single buffer can take a queue.
    alSourcei(id, AL_BUFFER, 0);
    bool delayed = false;
    if (carry.silence != 0 && carry.delayFrames > 0 && buffer != 0) {
        // The silence's tail, then the sound: the source starts that far into
        // the queue. OpenAL refuses a queue of buffers in different formats.
        const ALuint queue[2]{carry.silence, buffer};
        alGetError();
        alSourceQueueBuffers(id, 2, queue);
        delayed = alGetError() == AL_NO_ERROR;
        if (delayed) {
            alSourcei(id, AL_SAMPLE_OFFSET, carry.silenceFrames - std::min(carry.delayFrames, carry.silenceFrames));
        } else {
            alSourcei(id, AL_BUFFER, 0);
        }
    }
    if (!delayed) {
        alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    }
    alSourcef(id, AL_REFERENCE_DISTANCE, carry.referenceDistance);
    alSourcef(id, AL_ROLLOFF_FACTOR, carry.rolloffFactor);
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
