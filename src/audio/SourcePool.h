#pragma once

#include "audio/SoundSource.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace oru::quor::Audio {

// What the choice of a source needs to know about each one.
struct SourceSlot {
    bool playing = false;
    int priority = 0;
    std::uint64_t startOrder = 0; // larger is later
};

// The slot a new sound of this priority gets: the first idle one; when all play,
// the oldest of the lowest priority not above the new sound's. Nothing when
// every slot plays something more important.
std::optional<std::size_t> ChooseSlot(const std::vector<SourceSlot>& slots, int priority);

// A fixed set of sources shared by all sounds, so overlapping sounds neither cut
// each other off nor need a source made while the game runs.
class SourcePool {
  public:
    explicit SourcePool(std::size_t size);

    // Starts buffer on a source chosen by ChooseSlot; a sound that finds none is
    // dropped. Returns at once.
    void Play(std::uint32_t buffer, int priority, const glm::vec3& position, bool headRelative, float gain,
              const Carry& carry = {});
    void StopAll();
    void PauseAll();
    void ResumeAll();
    std::size_t Size() const { return sources.size(); }
    std::size_t PlayingCount() const;

  private:
    std::vector<SoundSource> sources;
    std::vector<SourceSlot> slots;
    std::uint64_t started = 0;
};

} // namespace oru::quor::Audio
