/*
 * Shares a fixed set of OpenAL sources among sounds by priority. Each Play refreshes the slots'
 * playing flags from the sources, then ChooseSlot picks an index from that bookkeeping alone,
 * without touching OpenAL. The index fits both vectors because they keep the same length and
 * order.
 */
#include "audio/SourcePool.h"

namespace oru::quor::Audio {

std::optional<std::size_t> ChooseSlot(const std::vector<SourceSlot>& slots, int priority)
{
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SourceSlot& slot = slots[i];
        if (!slot.playing) {
            return i;
        }
        if (slot.priority > priority) {
            continue;
        }
        const SourceSlot* best = chosen ? &slots[*chosen] : nullptr;
        // With slots of priority 1, 0, 0 and start orders 5, 9, 7, a new sound of priority 0
        // passes over the first, takes the second, then prefers the third because 7 is older than
        // 9.
        if (best == nullptr || slot.priority < best->priority ||
            (slot.priority == best->priority && slot.startOrder < best->startOrder)) {
            chosen = i;
        }
    }
    return chosen;
}

SourcePool::SourcePool(std::size_t size)
{
    sources.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        SoundSource source;
        // The first source that can't be made ends the loop, so the pool may be smaller than
        // asked. If it is empty, ChooseSlot finds nothing and Play drops every sound.
        if (source.Id() == 0) {
            break;
        }
        sources.push_back(std::move(source));
    }
    slots.resize(sources.size());
}

void SourcePool::Play(std::uint32_t buffer, int priority, const glm::vec3& position, bool headRelative, float gain,
                      const Carry& carry)
{
    for (std::size_t i = 0; i < sources.size(); ++i) {
        slots[i].playing = sources[i].IsPlaying();
    }
    const std::optional<std::size_t> slot = ChooseSlot(slots, priority);
    if (!slot) {
        return;
    }
    sources[*slot].Play(buffer, position, headRelative, gain, carry);
    slots[*slot] = {true, priority, ++started};
}

void SourcePool::StopAll()
{
    for (SoundSource& source : sources) {
        source.Stop();
    }
}

void SourcePool::PauseAll()
{
    for (SoundSource& source : sources) {
        source.Pause();
    }
}

void SourcePool::ResumeAll()
{
    for (SoundSource& source : sources) {
        source.Resume();
    }
}

std::size_t SourcePool::PlayingCount() const
{
    std::size_t count = 0;
    for (const SoundSource& source : sources) {
        count += source.IsPlaying() ? 1 : 0;
    }
    return count;
}

} // namespace oru::quor::Audio
