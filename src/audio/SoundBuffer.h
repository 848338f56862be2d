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

    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    SoundBuffer(SoundBuffer&& other) noexcept;
    SoundBuffer& operator=(SoundBuffer&& other) noexcept;

    std::uint32_t Id() const { return id; }
    double Seconds() const { return seconds; }

  private:
    SoundBuffer(std::uint32_t name, double length) : id(name), seconds(length) {}
    void Release() noexcept;

    std::uint32_t id = 0;
    double seconds = 0.0;
};

} // namespace oru::quor::Audio
