/*
 * Adds a mark for each wall shot and ages the marks by game time. OnShot leaves the birth time
 * negative, and the next Update sets it.
 */
#include "game/ImpactMarks.h"

#include <algorithm>

namespace oru::quor::Game {

void ImpactMarks::Update(double time)
{
    now = time;
    for (ImpactMark& mark : marks) {
        if (mark.bornAt < 0.0) {
            mark.bornAt = now;
        }
    }
    // Marks are born in order, so the faded ones are at the front.
    while (!marks.empty() && now - marks.front().bornAt >= holdSeconds + fadeSeconds) {
        marks.pop_front();
    }
}

float ImpactMarks::Opacity(const ImpactMark& mark) const
{
    if (mark.bornAt < 0.0) {
        return 1.0f;
    }
    // At an age of 6.5 seconds this is (6.5 - 5) / 3 = 0.5, so the opacity is 0.5; during the hold
    // it is negative and clamps to full opacity.
    const double fading = (now - mark.bornAt - holdSeconds) / fadeSeconds;
    return static_cast<float>(1.0 - std::clamp(fading, 0.0, 1.0));
}

void ImpactMarks::OnShot(const ShotVerdict& verdict)
{
    if (verdict.outcome != ShotVerdict::Outcome::Wall) {
        return;
    }
    if (marks.size() >= maxMarks) {
        marks.pop_front();
    }
    marks.push_back({verdict.point, verdict.normal, -1.0});
}

void ImpactMarks::OnCountersReset(const std::string& /*message*/)
{
    Clear();
}

void ImpactMarks::OnNewLevel(std::uint32_t /*seed*/)
{
    Clear();
}

} // namespace oru::quor::Game
