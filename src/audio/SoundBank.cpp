/*
 * Loads the listed sound files once and hands out their OpenAL buffer names by Sound, with 0 for
 * one that has no buffer.
 */
#include "audio/SoundBank.h"

namespace oru::quor::Audio {

SoundBank::SoundBank(const std::function<std::string(std::string_view)>& pathOf,
                     const std::function<void(const std::string&)>& report)
{
    buffers.reserve(soundFiles.size());
    for (const std::string_view file : soundFiles) {
        const std::string path = pathOf(file);
        std::string error;
        // A failed load still takes its empty slot, so positions keep matching the Sound values
        // that Buffer indexes with.
        buffers.push_back(SoundBuffer::Load(path, error));
        if (!buffers.back()) {
            report("ERROR: unable to load sound: " + path + " (" + error + ")");
        }
    }
}

std::uint32_t SoundBank::Buffer(Sound sound) const
{
    const auto index = static_cast<std::size_t>(sound);
    return index < buffers.size() && buffers[index] ? buffers[index]->Id() : 0u;
}

} // namespace oru::quor::Audio
