#include "audio/AudioDevice.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <utility>

namespace oru::quor::Audio {

namespace {

void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...)
{
}

// ALSA reports each missing card on standard error through its error handler;
// OpenAL Soft logs its own failed attempts there too. Both stay quiet while the
// device is looked for, unless the user asked OpenAL for its log.
class QuietDeviceSearch {
  public:
    QuietDeviceSearch()
    {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        snd_lib_error_set_handler(IgnoreAlsaError);
    }
    ~QuietDeviceSearch() { snd_lib_error_set_handler(nullptr); }
    QuietDeviceSearch(const QuietDeviceSearch&) = delete;
    QuietDeviceSearch& operator=(const QuietDeviceSearch&) = delete;
};

} // namespace

std::optional<AudioDevice> AudioDevice::Open()
{
    ALCdevice* device = nullptr;
    {
        const QuietDeviceSearch quiet;
        device = alcOpenDevice(nullptr);
    }
    if (device == nullptr) {
        return std::nullopt;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return std::nullopt;
    }
    return AudioDevice(device, context);
}

AudioDevice::~AudioDevice()
{
    Release();
}

AudioDevice::AudioDevice(AudioDevice&& other) noexcept
    : device(std::exchange(other.device, nullptr)), context(std::exchange(other.context, nullptr))
{
}

AudioDevice& AudioDevice::operator=(AudioDevice&& other) noexcept
{
    if (this != &other) {
        Release();
        device = std::exchange(other.device, nullptr);
        context = std::exchange(other.context, nullptr);
    }
    return *this;
}

std::string AudioDevice::Name() const
{
    const ALCchar* name = device != nullptr ? alcGetString(device, ALC_DEVICE_SPECIFIER) : nullptr;
    return name != nullptr ? name : "";
}

void AudioDevice::Release() noexcept
{
    if (context != nullptr) {
        if (alcGetCurrentContext() == context) {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device != nullptr) {
        alcCloseDevice(device);
        device = nullptr;
    }
}

} // namespace oru::quor::Audio
