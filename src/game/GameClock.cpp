/*
 * Turns the source's seconds into game time by leaving out the paused stretches.
 */
#include "game/GameClock.h"

#include <chrono>

namespace oru::quor::Game {

double GameClock::Seconds() const
{
    return (paused ? pauseStart : source()) - pausedTotal;
}

void GameClock::Pause()
{
    if (!paused) {
        pauseStart = source();
        paused = true;
    }
}

void GameClock::Resume()
{
    if (paused) {
        // Paused at 10 and resumed at 14, this adds 4, so the clock goes on from 10.
        pausedTotal += source() - pauseStart;
        paused = false;
    }
}

double GameClock::SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace oru::quor::Game
