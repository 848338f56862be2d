#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace oru::quor::Audio {

// One decoded sound in an OpenAL buffer. Needs a current context.
// Move-only: the destructor deletes the buffer, so every source playing it
// must be gone first.
class SoundBuffer {
  public:
    // Decodes a mono or stereo sound file. On failure nothing, and error says why.
    static std::optional<SoundBuffer> Load(const std::string& path, std::string& error);
    // Mono 16-bit silence of frames frames at rate; nothing when OpenAL has no buffer.
    static std::optional<SoundBuffer> Silence(int frames, int rate);

    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    SoundBuffer(SoundBuffer&& other) noexcept;
    SoundBuffer& operator=(SoundBuffer&& other) noexcept;

    std::uint32_t Id() const { return id; }
    double Seconds() const { return seconds; }
    int Frames() const { return frames; }

  private:
    SoundBuffer(std::uint32_t name, int length, int rate)
        : id(name), seconds(static_cast<double>(length) / rate), frames(length)
    {
    }
    void Release() noexcept;

    std::uint32_t id = 0;
    double seconds = 0.0;
    int frames = 0;
};

} // namespace oru::quor::Audio
