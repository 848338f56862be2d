#pragma once

#include "hud/GameHistory.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace oru::quor::Collision {
class GameStats;
}

namespace oru::quor::Hud {

// The figures of the game as the console report counts them.
struct GameFigures {
    double seconds = 0.0; // 0 before the start, frozen at the finish
    std::uint32_t hits = 0;
    std::uint32_t shots = 0;
    std::size_t targetsHit = 0;
    std::size_t targets = 0;
    bool started = false;
    bool finished = false;
    bool completed = false;
};

GameFigures ReadFigures(const Collision::GameStats& stats);

// What the finish panel shows besides the figures.
struct FinishRecord {
    GameFigures figures;
    std::optional<double> previousBest; // this seed's best completed time before this game
    bool newBest = false;
};

// What the HUD shows and when, without any drawing: follows the game once a
// frame, keeps the message line and records every finished game in the history.
class HudState {
  public:
    static constexpr double messageSeconds = 4.0;

    explicit HudState(bool startShown = true) : shown(startShown) {}

    // Once a frame, at time now (seconds, any clock that only moves forward).
    // The start and the finish of the game show their messages; the finish
    // appends the game to the history file and fills the finish panel.
    void Update(const Collision::GameStats& stats, std::uint32_t seed, std::size_t rooms, double now,
                double frameSeconds);
    // Shows text on the message line for messageSeconds from the last update.
    void Say(std::string text);
    // The message line's text now, empty when it has run out.
    std::string Message() const;

    bool shown;
    std::string historyPath = historyFileName;

    GameFigures figures;
    std::uint32_t seed = 0;
    double framesPerSecond = 0.0;
    // Set while the game is finished, until a new level.
    std::optional<FinishRecord> finish;
    // What went wrong with the last history write or read; empty when nothing did.
    std::string historyProblem;

  private:
    void RecordFinish(std::size_t rooms);

    double now = 0.0;
    std::string message;
    double messageUntil = -1.0;
    bool wasStarted = false;
    bool wasFinished = false;
    double smoothedFrameSeconds = 0.0;
};

} // namespace oru::quor::Hud
