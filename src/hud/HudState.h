#pragma once

#include "game/GameEvents.h"

#include <cstdint>
#include <optional>
#include <string>

namespace oru::quor::Hud {

using GameFigures = Game::GameSnapshot;
using FinishRecord = Game::FinishRecord;

// What the HUD shows and when, without any drawing: the game's figures, taken
// once a frame, and the message line and finish panel, from the game's events.
class HudState : public Game::GameListener {
  public:
    // The mark around the crosshair after a registered hit: which one, and how
    // long it stays (from the first frame that shows it).
    enum class HitMark { None, Hit, RepeatHit };
    static constexpr double hitMarkSeconds = 0.15;

    static constexpr double messageSeconds = 4.0;
    // How long every game shows where the menu is.
    static constexpr double hintSeconds = 8.0;

    explicit HudState(bool startShown = true) : shown(startShown) {}

    // Once a frame, at time now (seconds, any clock that only moves forward).
    void Update(const GameFigures& game, std::uint32_t levelSeed, double now, double frameSeconds);
    // Shows text on the message line for messageSeconds from the last update.
    void Say(std::string text);
    // The message line's text now, empty when it has run out.
    std::string Message() const;
    // hintText for the first hintSeconds of every level; empty after.
    std::string Hint() const;
    // What the game asks of the player, as long as the hint; empty after.
    std::string Instruction() const;
    // The hit mark to draw at time now (the clock of Update), which may come
    // before this frame's update: a hit since the last update shows at once.
    HitMark CurrentHitMark(double now) const;

    // The message line repeats what the console says.
    void OnGameStarted() override;
    void OnGameFinished(const FinishRecord& record) override;
    void OnCountersReset(const std::string& message) override;
    void OnStatsReported(const std::string& report) override;
    void OnNewLevel(std::uint32_t levelSeed) override;
    // A registered hit sets the hit mark; the last target says what is left.
    void OnShot(const Game::ShotVerdict& verdict) override;
    void OnLastTargetHit() override;

    bool shown;
    // Where the menu is, or what else the keys do (a replay watched).
    std::string hintText = "Tab: menu";
    // While the menu is open only the corners are shown: the message line, the
    // hint and the finish panel would lie under the menu's panel.
    bool behindMenu = false;

    GameFigures figures;
    std::uint32_t seed = 0;
    double framesPerSecond = 0.0;
    // Set while the game is finished, until a new level.
    std::optional<FinishRecord> finish;

  private:
    double now = 0.0;
    std::string message;
    double messageUntil = -1.0;
    // The hint's time starts at the first update of a level.
    bool hintPending = true;
    double hintUntil = -1.0;
    double smoothedFrameSeconds = 0.0;
    HitMark hitMark = HitMark::None;
    bool hitMarkPending = false;
    double hitMarkUntil = -1.0;
};

} // namespace oru::quor::Hud
