/*
 * Keeps what the HUD shows and until when, on the clock handed to Update. Game events set texts,
 * marks and the finish record between frames; Update copies the figures, starts the pending timers
 * and drops the finish record once the game is no longer finished. The const getters compare the
 * stored deadlines with the time and return nothing once they have passed.
 */
#include "hud/HudState.h"

#include <utility>

namespace oru::quor::Hud {

namespace {

// Weight of the newest frame in the shown frame rate: steady enough to read.
constexpr double frameRateSmoothing = 0.05;

} // namespace

void HudState::Update(const GameFigures& game, std::uint32_t levelSeed, double time, double frameSeconds)
{
    now = time;
    // The timer starts here and not at the event, so time spent building a level does not eat into
    // the hint.
    if (hintPending) {
        hintPending = false;
        hintUntil = now + hintSeconds;
    }
    if (hitMarkPending) {
        hitMarkPending = false;
        hitMarkUntil = now + hitMarkSeconds;
    }
    seed = levelSeed;
    figures = game;
    if (frameSeconds > 0.0) {
        // The first frame is taken as it is. Later, 0.020 s followed by a 0.010 s frame gives
        // 0.0195 s, about 51 frames a second.
        smoothedFrameSeconds = smoothedFrameSeconds <= 0.0
                                   ? frameSeconds
                                   : smoothedFrameSeconds + frameRateSmoothing * (frameSeconds - smoothedFrameSeconds);
        framesPerSecond = 1.0 / smoothedFrameSeconds;
    }
    if (!figures.finished) {
        finish.reset();
    }
}

void HudState::Say(std::string text)
{
    message = std::move(text);
    messageUntil = now + messageSeconds;
}

std::string HudState::Message() const
{
    return now < messageUntil ? message : std::string();
}

HudState::HitMark HudState::CurrentHitMark(double time) const
{
    // A pending mark has no deadline yet, so it shows whatever the time.
    return hitMarkPending || time < hitMarkUntil ? hitMark : HitMark::None;
}

std::string HudState::Hint() const
{
    return now < hintUntil ? hintText : std::string();
}

std::string HudState::Instruction() const
{
    // A game finished within the first seconds has nothing left to do.
    return now < hintUntil && !figures.finished ? "Shoot the targets, then reach the goal room" : std::string();
}

void HudState::OnGameStarted()
{
    Say("Here you go!");
}

void HudState::OnGameFinished(const FinishRecord& record)
{
    Say("Finished!");
    finish = record;
    figures = record.figures;
}

void HudState::OnCountersReset(const std::string& text)
{
    Say(text);
}

void HudState::OnStatsReported(const std::string& report)
{
    Say(report);
}

void HudState::OnNewLevel(std::uint32_t levelSeed)
{
    Say("New level, seed " + std::to_string(levelSeed));
    hintPending = true;
}

void HudState::OnShot(const Game::ShotVerdict& verdict)
{
    using Outcome = Game::ShotVerdict::Outcome;
    // Other outcomes leave an earlier mark running.
    if (!verdict.registered || (verdict.outcome != Outcome::Target && verdict.outcome != Outcome::TargetAlreadyHit)) {
        return;
    }
    hitMark = verdict.outcome == Outcome::Target ? HitMark::Hit : HitMark::RepeatHit;
    hitMarkPending = true;
}

void HudState::OnLastTargetHit()
{
    Say("Last target down: find the goal room");
}

} // namespace oru::quor::Hud
