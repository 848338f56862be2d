#pragma once

#include "game/GameEvents.h"

namespace oru::quor::Game {
class GameSession;
}

namespace oru::quor::Audio {

class GameSounds;

// Plays the game's events on the sounds for as long as it lives: every shot, a
// registered hit (duller on a target hit before), a wall's impact, the start,
// the last target, the finish and a new level.
class SoundCues : public Game::GameListener {
  public:
    SoundCues(Game::GameSession& game, GameSounds& sounds);
    ~SoundCues() override;

    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    void OnGameStarted() override;
    void OnGameFinished(const Game::FinishRecord& record) override;
    void OnShot(const Game::ShotVerdict& verdict) override;
    void OnLastTargetHit() override;
    void OnNewLevel(std::uint32_t seed) override;
    // Sounds stop where they are while the game is paused and go on after.
    void OnPauseChanged(bool paused) override;

  private:
    Game::GameSession& game;
    GameSounds& sounds;
};

} // namespace oru::quor::Audio
