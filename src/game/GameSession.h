#pragma once

#include "collision/ShotResult.h"
#include "game/GameEvents.h"
#include "game/GameHistory.h"
#include "game/GameStats.h"
#include "game/HistoryBook.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace oru::quor::Game {

// The rules of one game on the current level and its state: the collision world
// says what the player touched and what a shot met, this decides what it means
// (start, finish, hits, the score, the hit markers, the history record) and tells
// its listeners (the HUD, the sounds, the level's targets).
class GameSession {
  public:
    // Hit markers kept at once; the oldest goes first, so a long session of shots
    // at one target neither grows nor slows.
    static constexpr std::size_t maxHitMarkers = 256;

    explicit GameSession(std::string historyPath = historyFileName);

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // A listener is told of everything from now on, until removed; it must be
    // removed before it goes.
    void AddListener(GameListener& listener);
    void RemoveListener(GameListener& listener);

    // The level's targets, unhit; the game not started, nothing counted, no markers.
    void BeginLevel(const std::vector<std::int32_t>& targetIds, std::uint32_t seed, std::size_t rooms);
    // The file name of this game's replay, for its line in the history; empty:
    // none. A new level forgets it.
    void NameReplay(std::string name) { replayName = std::move(name); }
    // F5, once the new level stands.
    void AnnounceNewLevel();

    // The goal room finishes a game that has not finished; the start plane starts
    // one that has not started.
    void ApplyOverlaps(std::span<const Collision::OverlapKind> overlaps);
    // Every shot counts; a target met after the start is a registered hit: logged,
    // marked where it landed and entered in the score. While paused a shot is
    // ignored: nothing counted, no listener told, the verdict says Nothing.
    ShotVerdict Shoot(const glm::vec3& from, const Collision::ShotResult& met);
    // F2: logs it, removes the hit markers and zeroes shots and hits. After the
    // start it marks the game: recorded as reset, it is never a best.
    void ResetCounters();
    // F3: logs and prints "Game Stats " and the report; returns that line.
    std::string ReportStats();

    // The menu pauses the game: its clock stops and shots are ignored; the
    // listeners hear each change once.
    void SetPaused(bool paused);
    bool Paused() const { return stats.clock.Paused(); }
    // The game's one clock: the score's times and what moves in the level follow it.
    GameClock& Clock() { return stats.clock; }
    const GameClock& Clock() const { return stats.clock; }

    bool Started() const { return stats.started; }
    bool Finished() const { return stats.finished; }
    GameSnapshot Snapshot() const;
    std::uint32_t Seed() const { return seed; }
    const std::vector<glm::vec3>& HitMarkers() const { return hitMarkers; }
    const GameStats& Stats() const { return stats; }
    // For tests and tools that set up a game's state directly.
    GameStats& MutableStats() { return stats; }
    HistoryBook& History() { return history; }

  private:
    template <typename Call> void Tell(Call call);
    void Finish();

    GameStats stats;
    HistoryBook history;
    std::vector<GameListener*> listeners;
    std::vector<glm::vec3> hitMarkers;
    std::uint32_t seed = 0;
    std::size_t rooms = 0;
    // F2 after the start and before the finish of this level's game.
    bool countersReset = false;
    std::string replayName;
};

} // namespace oru::quor::Game
