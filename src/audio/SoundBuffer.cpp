#include "audio/SoundBuffer.h"

#include <AL/al.h>
#include <sndfile.h>

#include <utility>
#include <vector>

namespace oru::quor::Audio {

namespace {

// Closes the file on every way out of Load.
struct SoundFile {
    // Before file: sf_open fills it.
    SF_INFO info{};
    SNDFILE* file = nullptr;
    explicit SoundFile(const std::string& path) : file(sf_open(path.c_str(), SFM_READ, &info)) {}
    ~SoundFile()
    {
        if (file != nullptr) {
            sf_close(file);
        }
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
};

// Longer than any sound of the game; a larger header is a damaged file.
constexpr sf_count_t maxFrames = 10 * 48000;

} // namespace

std::optional<SoundBuffer> SoundBuffer::Load(const std::string& path, std::string& error)
{
    const SoundFile sound(path);
    if (sound.file == nullptr) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    const SF_INFO& info = sound.info;
    if (info.channels < 1 || info.channels > 2) {
        error = std::to_string(info.channels) + " channels";
        return std::nullopt;
    }
    if (info.frames <= 0 || info.frames > maxFrames || info.samplerate <= 0) {
        error = "no usable samples";
        return std::nullopt;
    }
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(sound.file, samples.data(), info.frames);
    if (read != info.frames) {
        error = "cut short after " + std::to_string(read) + " of " + std::to_string(info.frames) + " frames";
        return std::nullopt;
    }
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        error = "no OpenAL buffer";
        return std::nullopt;
    }
    const ALenum format = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(short)), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        error = "OpenAL refused the samples";
        return std::nullopt;
    }
    return SoundBuffer(id, static_cast<double>(info.frames) / info.samplerate);
}

SoundBuffer::~SoundBuffer()
{
    Release();
}

SoundBuffer::SoundBuffer(SoundBuffer&& other) noexcept
    : id(std::exchange(other.id, 0u)), seconds(std::exchange(other.seconds, 0.0))
{
}

SoundBuffer& SoundBuffer::operator=(SoundBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        id = std::exchange(other.id, 0u);
        seconds = std::exchange(other.seconds, 0.0);
    }
    return *this;
}

void SoundBuffer::Release() noexcept
{
    if (id != 0) {
        const ALuint name = id;
        alDeleteBuffers(1, &name);
        id = 0;
    }
}

} // namespace oru::quor::Audio
