#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace oru::quor::Game {

// The figures of the game as the console report counts them, taken at one moment.
struct GameSnapshot {
    double seconds = 0.0; // 0 before the start, frozen at the finish
    std::uint32_t hits = 0;
    std::uint32_t shots = 0;
    std::size_t targetsHit = 0;
    std::size_t targets = 0;
    bool started = false;
    bool finished = false;
    bool completed = false;
    // F2 reset the counts after the start: the figures are not the whole game's,
    // so it never counts as a best.
    bool countersReset = false;
};

// What a shot meant for the game.
struct ShotVerdict {
    enum class Outcome {
        Target,           // a target not hit before
        TargetAlreadyHit, // a target shot earlier, which counts as a hit again
        Wall,             // a wall, floor or ceiling nearer than any target
        Nothing,          // nothing within range
    };
    Outcome outcome = Outcome::Nothing;
    glm::vec3 from{0.0f};   // where the shot was fired
    glm::vec3 point{0.0f};  // where it landed; zero for Nothing
    glm::vec3 normal{0.0f}; // of the face it entered, pointing back at the shooter
    // A target met before the game has started is not registered: nothing is
    // logged or marked, and outcome still says what the ray met.
    bool registered = false;
};

// A finished game as the finish panel shows it.
struct FinishRecord {
    GameSnapshot figures;
    std::optional<double> previousBest; // this seed's best completed time before this game
    bool newBest = false;
    std::uint32_t seed = 0;
    // What went wrong writing the game to the history; empty when nothing did.
    std::string historyProblem;
};

// Hears what happens in a game. Everything runs on the frame thread, between or
// inside frames; a listener must not change the game from inside a call.
class GameListener {
  public:
    virtual ~GameListener() = default;

    virtual void OnGameStarted() {}
    virtual void OnGameFinished(const FinishRecord& /*record*/) {}
    virtual void OnShot(const ShotVerdict& /*verdict*/) {}
    // The target's entry was marked hit for the first time.
    virtual void OnTargetHit(std::int32_t /*id*/) {}
    // A shot hit the last target not hit before: what is left is the walk to
    // the goal room. Told once a level, after that shot's OnShot.
    virtual void OnLastTargetHit() {}
    // F2; message is what the console and the log said.
    virtual void OnCountersReset(const std::string& /*message*/) {}
    // F3; report is what the console and the log said.
    virtual void OnStatsReported(const std::string& /*report*/) {}
    // F5 built a new level from seed.
    virtual void OnNewLevel(std::uint32_t /*seed*/) {}
    // The menu paused the game, or the game goes on.
    virtual void OnPauseChanged(bool /*paused*/) {}

  protected:
    GameListener() = default;
    GameListener(const GameListener&) = default;
    GameListener& operator=(const GameListener&) = default;
};

} // namespace oru::quor::Game
