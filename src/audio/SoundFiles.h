#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace oru::quor::Audio {

// Every sound of the game. The asset generator writes the files and the game
// loads them, both from this one list.
enum class Sound : std::size_t {
    Shot,
    Hit,
    HitDull,
    Impact,
    Start,
    Finish,
    FinishAll,
    Step,
    NewLevel,
    LastTarget,
    Count
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(Sound::Count)> soundFiles{
    "sounds/shot.wav",      "sounds/hit.wav",         "sounds/hit_dull.wav",   "sounds/impact.wav",
    "sounds/start.wav",     "sounds/finish.wav",      "sounds/finish_all.wav", "sounds/step.wav",
    "sounds/new_level.wav", "sounds/last_target.wav",
};

inline constexpr std::string_view SoundFile(Sound sound)
{
    return soundFiles[static_cast<std::size_t>(sound)];
}

} // namespace oru::quor::Audio
