#pragma once

#include <AL/alc.h>

#include <optional>
#include <string>

namespace oru::quor::Audio {

// The output device and its one context, current while this lives.
// Move-only: the destructor releases the context and closes the device.
class AudioDevice {
  public:
    // The default device with a current context, or nothing when there is none.
    // What the sound libraries print while looking for a device is kept off
    // standard error: without a sound card that is only noise for the player.
    static std::optional<AudioDevice> Open();

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    AudioDevice(AudioDevice&& other) noexcept;
    AudioDevice& operator=(AudioDevice&& other) noexcept;

    std::string Name() const;

  private:
    AudioDevice(ALCdevice* openDevice, ALCcontext* currentContext) : device(openDevice), context(currentContext) {}
    void Release() noexcept;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

} // namespace oru::quor::Audio
