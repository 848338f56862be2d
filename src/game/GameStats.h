#pragma once

#include "game/GameClock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oru::quor::Game {

// The score of one game: start and finish, which targets were hit, shots and hits.
// Not started -> started (start plane) -> finished (goal room); a finished game
// stays finished until the level is regenerated. The rules that change it live
// in GameSession; this is its record and the report line.
class GameStats {
  public:
    struct TargetEntry {
        std::int32_t id = 0;
        bool hit = false;
    };

    // Marks the start time; prints "Here you go!" and logs it.
    void Start();
    // Marks the finish time; prints and logs the report.
    void Finish();
    // A hit on the box of target id: counts it, and marks the target's entry hit the
    // first time. True when the entry changed.
    bool RegisterHit(std::int32_t id);
    bool IsTargetHit(std::int32_t id) const;
    // "Hit Ration: 2/5 Target Completion Ratio: 1/3 Completed: no Time: 12.345678".
    // The time is 0 until the game starts and stops when it finishes.
    std::string GetStatsString() const;
    // Seconds of the game's clock between the start and the finish, or now while
    // the game runs, so the time spent paused is left out; 0 before the start.
    double ElapsedSeconds() const;
    std::size_t TargetsHit() const;
    // F2: zeroes the shot and hit counts. What was hit stays hit, and so does the
    // completion it brought.
    void ResetCounters();
    // A new level: the level's targets, unhit; not started, nothing counted. The
    // times stay until the next start and finish overwrite them.
    void ResetForNewLevel(const std::vector<std::int32_t>& targetIds = {});

    bool started = false;
    bool finished = false;
    bool allTargetsHit = false;
    // By the game's clock.
    double startSeconds = 0.0;
    double finishSeconds = 0.0;
    std::vector<TargetEntry> targets; // in id order
    std::int32_t shotCount = 0;
    std::int32_t hitCount = 0;
    // Where start, finish and the running time are read; the session's pause
    // stops it.
    GameClock clock;
};

} // namespace oru::quor::Game
