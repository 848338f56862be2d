#include "audio/AudioSettings.h"

#include "config/Settings.h"

namespace oru::quor::Audio {

AudioSettings ReadAudioSettings()
{
    // The rows' range keeps the volume within 0..1.
    const Settings& settings = Settings::Instance();
    return {settings.floatSettings.at(FloatSetting::SoundVolume), settings.boolSettings.at(BoolSetting::SoundEnabled)};
}

} // namespace oru::quor::Audio
