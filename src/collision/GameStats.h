#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oru::quor::Audio {
class GameSounds;
}

namespace oru::quor::Collision {

// The score of one game: start and finish, which targets were hit, shots and hits.
// Not started -> started (start plane) -> finished (goal room); a finished game
// stays finished until the level is regenerated.
class GameStats {
  public:
    struct TargetEntry {
        std::int32_t id = 0;
        bool hit = false;
    };

    static GameStats& Instance();

    GameStats(const GameStats&) = delete;
    GameStats& operator=(const GameStats&) = delete;

    // Marks the start time; prints "Here you go!" and logs it.
    void Start();
    // Marks the finish time; prints and logs the report.
    void Finish();
    // A ray hit on the box of target id; only the first hit on a target changes it.
    void RegisterHit(std::int32_t id);
    // "Hit Ration: 2/5 Target Completion Ratio: 1/3 Completed: no Time: 12.345678".
    // The time is 0 until the game starts and stops when it finishes.
    std::string GetStatsString() const;
    // F2: zeroes the shot and hit counts. What was hit stays hit, and so does the
    // completion it brought.
    void ResetCounters();
    // A new level: no targets, not started, nothing counted. The times stay until the
    // next start and finish overwrite them.
    void ResetForNewLevel();

    bool started = false;
    bool finished = false;
    bool allTargetsHit = false;
    std::chrono::system_clock::time_point startTime{};
    std::chrono::system_clock::time_point finishTime{};
    std::vector<TargetEntry> targets; // in id order
    std::int32_t shotCount = 0;
    std::int32_t hitCount = 0;

    // Set by the scene: marks the level's first target with this id as hit, so it
    // stops swinging and is drawn hit.
    std::function<void(std::int32_t id)> markTargetHit;

    // Hears the start and the finish; null: silence.
    Audio::GameSounds* sounds = nullptr;

  private:
    GameStats() = default;
};

} // namespace oru::quor::Collision
