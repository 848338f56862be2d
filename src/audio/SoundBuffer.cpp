/*
 * Turns a sound file, or a stretch of silence, into 16-bit samples held by an OpenAL buffer that
 * one SoundBuffer owns. Load reads the whole file into memory, lets libsndfile decode it through
 * the Memory callbacks, checks the header and uploads the samples; Silence goes straight to the
 * upload. Until the SoundBuffer is built nothing owns the new buffer name, so each failure after
 * its creation deletes it by hand.
 */
#include "audio/SoundBuffer.h"

#include "tools/FileRead.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace oru::quor::Audio {

namespace {

// The file's bytes in memory, read as libsndfile's virtual file: the file
// itself was read once with a limit, so a FIFO or a device in its place can
// neither hang nor flood the decoder.
struct MemoryFile {
    std::string bytes;
    sf_count_t at = 0;
};

sf_count_t MemoryLength(void* data)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* data)
{
    auto* memory = static_cast<MemoryFile*>(data);
    const sf_count_t base = whence == SEEK_CUR ? memory->at : whence == SEEK_END ? MemoryLength(data) : 0;
    // Keeps the position within 0 and the size, so the bytes left that MemoryRead works out are
    // never negative.
    memory->at = std::clamp<sf_count_t>(base + offset, 0, MemoryLength(data));
    return memory->at;
}

sf_count_t MemoryRead(void* target, sf_count_t count, void* data)
{
    auto* memory = static_cast<MemoryFile*>(data);
    // Cut to what is left: with 100 bytes and the position at 90, a request for 20 copies 10, and
    // the next one returns 0.
    const sf_count_t length = std::clamp<sf_count_t>(count, 0, MemoryLength(data) - memory->at);
    std::memcpy(target, memory->bytes.data() + memory->at, static_cast<std::size_t>(length));
    memory->at += length;
    return length;
}

// The table of callbacks has a place for writing, but the file is opened with SFM_READ only.
sf_count_t MemoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t MemoryTell(void* data)
{
    return static_cast<MemoryFile*>(data)->at;
}

// Closes the file on every way out of Load.
struct SoundFile {
    // Before file: sf_open_virtual fills it.
    SF_INFO info{};
    // Also before file: members are set up in the order they are declared, and the open call
    // already uses these callbacks.
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SNDFILE* file = nullptr;
    // libsndfile keeps the pointer to memory for its later callbacks, so memory must outlive this
    // object; Load declares it first for that.
    explicit SoundFile(MemoryFile& memory) : file(sf_open_virtual(&io, SFM_READ, &info, &memory)) {}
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
// Room for maxFrames of stereo 32-bit samples and a header.
constexpr std::size_t soundFileLimit = 4 * 1024 * 1024;

} // namespace

std::optional<SoundBuffer> SoundBuffer::Load(const std::string& path, std::string& error)
{
    MemoryFile memory;
    if (ReadRegularFile(path, soundFileLimit, memory.bytes, error) != FileRead::Read) {
        return std::nullopt;
    }
    const SoundFile sound(memory);
    if (sound.file == nullptr) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    const SF_INFO& info = sound.info;
    if (info.channels < 1 || info.channels > 2) {
        error = std::to_string(info.channels) + " channels";
        return std::nullopt;
    }
    // Checked before the samples are allocated, as the count comes from the file's header: at most
    // 480000 frames of 2 channels, 960000 samples, get through.
    if (info.frames <= 0 || info.frames > maxFrames || info.samplerate <= 0) {
        error = "no usable samples";
        return std::nullopt;
    }
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    // Counts frames, not samples: a stereo frame fills two shorts. libsndfile converts other
    // sample formats to 16 bits here.
    const sf_count_t read = sf_readf_short(sound.file, samples.data(), info.frames);
    if (read != info.frames) {
        error = "cut short after " + std::to_string(read) + " of " + std::to_string(info.frames) + " frames";
        return std::nullopt;
    }
    ALuint id = 0;
    // OpenAL keeps an error until it is asked for, so an older one is cleared first or it would be
    // blamed on this call.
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
    return SoundBuffer(id, static_cast<int>(info.frames), info.samplerate);
}

std::optional<SoundBuffer> SoundBuffer::Silence(int frames, int rate)
{
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR || frames <= 0 || rate <= 0) {
        // The name is still 0 when none could be made, and OpenAL ignores deleting 0.
        alDeleteBuffers(1, &id);
        return std::nullopt;
    }
    const std::vector<short> samples(static_cast<std::size_t>(frames), 0);
    alBufferData(id, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(short)), rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return std::nullopt;
    }
    return SoundBuffer(id, frames, rate);
}

SoundBuffer::~SoundBuffer()
{
    Release();
}

// The emptied other keeps id 0, so its destructor deletes nothing.
SoundBuffer::SoundBuffer(SoundBuffer&& other) noexcept
    : id(std::exchange(other.id, 0u)), seconds(std::exchange(other.seconds, 0.0)),
      frames(std::exchange(other.frames, 0))
{
}

SoundBuffer& SoundBuffer::operator=(SoundBuffer&& other) noexcept
{
    if (this != &other) {
        // The buffer held so far goes first, or its name would be lost; the test above keeps a
        // self-assignment from deleting its own.
        Release();
        id = std::exchange(other.id, 0u);
        seconds = std::exchange(other.seconds, 0.0);
        frames = std::exchange(other.frames, 0);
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
