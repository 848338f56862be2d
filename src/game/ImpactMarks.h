#pragma once

#include "game/GameEvents.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace oru::quor::Game {

// A shot's mark on a wall, floor or ceiling.
struct ImpactMark {
    glm::vec3 point{0.0f};  // where the shot entered the wall's box
    glm::vec3 normal{0.0f}; // of that face, pointing back at the shooter
    // Game time of the first frame that showed it; negative until then, so a
    // mark is seen whole however long the frame that follows the shot takes.
    double bornAt = -1.0;
};

// The marks left by shots that ended on a wall, as the scene shows them: dark
// for holdSeconds, then fading out over fadeSeconds. At most maxMarks at once,
// the oldest going first, so a long burst neither grows nor slows the frame.
// F2 and a new level wipe them, as they do the hit markers.
class ImpactMarks : public GameListener {
  public:
    static constexpr std::size_t maxMarks = 64;
    static constexpr double holdSeconds = 5.0;
    static constexpr double fadeSeconds = 3.0;

    // Once a frame, at game time now (seconds; stands still while paused): new
    // marks start their time, faded ones go.
    void Update(double now);
    // 1 while dark, falling to 0 as the mark fades.
    float Opacity(const ImpactMark& mark) const;
    const std::deque<ImpactMark>& Marks() const { return marks; }
    void Clear() { marks.clear(); }

    void OnShot(const ShotVerdict& verdict) override;
    void OnCountersReset(const std::string& message) override;
    void OnNewLevel(std::uint32_t seed) override;

  private:
    std::deque<ImpactMark> marks;
    double now = 0.0;
};

} // namespace oru::quor::Game
