#pragma once

namespace oru::quor::Audio {

// snd_volume (0 to 1) and snd_enabled.
struct AudioSettings {
    float volume = 0.8f;
    bool enabled = true;
};

// The sound settings in force.
AudioSettings ReadAudioSettings();

} // namespace oru::quor::Audio
