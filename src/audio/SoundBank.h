#pragma once

#include "audio/SoundBuffer.h"
#include "audio/SoundFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace oru::quor::Audio {

// The decoded buffers of every sound. A file that cannot be read is reported
// through report, naming it, and that one sound stays silent.
class SoundBank {
  public:
    SoundBank() = default;
    // pathOf gives the full path of a file of the list.
    SoundBank(const std::function<std::string(std::string_view)>& pathOf,
              const std::function<void(const std::string&)>& report);

    // The buffer to play, or 0 for a silent sound.
    std::uint32_t Buffer(Sound sound) const;

  private:
    std::vector<std::optional<SoundBuffer>> buffers;
};

} // namespace oru::quor::Audio
