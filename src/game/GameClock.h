#pragma once

#include <functional>

namespace oru::quor::Game {

// The game's one clock, in seconds: the time of its source less the time spent
// paused. The score's start, finish and running time and everything that moves
// in the level (targets, animated lights) read it, so a pause stops all of them
// alike. The source is a steady clock unless the frame loop gives its own (the
// renderer's time, which tests and benches set).
class GameClock {
  public:
    double Seconds() const;
    // The clock stands still until Resume; a second Pause or Resume changes nothing.
    void Pause();
    void Resume();
    bool Paused() const { return paused; }
    // The seconds spent paused so far. A game played again starts its clock
    // where the recorded one stood, so what swings by it swings the same.
    double PausedTotal() const { return pausedTotal; }
    void SetPausedTotal(double seconds) { pausedTotal = seconds; }

    std::function<double()> source = SteadySeconds;

    static double SteadySeconds();

  private:
    bool paused = false;
    double pauseStart = 0.0;
    double pausedTotal = 0.0;
};

} // namespace oru::quor::Game
