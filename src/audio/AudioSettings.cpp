#include "audio/AudioSettings.h"

#include <algorithm>

namespace oru::quor::Audio {

AudioSettings ReadAudioSettings()
{
    // The settings file has no sound rows yet: the built-in values hold.
    AudioSettings settings;
    settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
    return settings;
}

} // namespace oru::quor::Audio
