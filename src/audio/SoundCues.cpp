/*
 * Turns the session's events into calls on the sounds, registered as a listener from constructor
 * to destructor, so the session and the sounds must both outlive this object.
 */
#include "audio/SoundCues.h"

#include "audio/GameSounds.h"
#include "game/GameSession.h"

namespace oru::quor::Audio {

SoundCues::SoundCues(Game::GameSession& session, GameSounds& gameSounds) : game(session), sounds(gameSounds)
{
    game.AddListener(*this);
}

SoundCues::~SoundCues()
{
    game.RemoveListener(*this);
}

void SoundCues::OnGameStarted()
{
    sounds.PlayStart();
}

void SoundCues::OnGameFinished(const Game::FinishRecord& record)
{
    sounds.PlayFinish(record.figures.completed);
}

void SoundCues::OnShot(const Game::ShotVerdict& verdict)
{
    using Outcome = Game::ShotVerdict::Outcome;
    // Ahead of the switch, so a shot is heard whatever it met; a target hit that is not registered
    // adds nothing to it.
    sounds.PlayShot(verdict.from);
    // Only a hit the game registers is heard as a hit, as only it leaves a marker.
    switch (verdict.outcome) {
    case Outcome::Target:
    case Outcome::TargetAlreadyHit:
        if (verdict.registered) {
            // The flag picks the duller sound for a target that was hit before.
            sounds.PlayHit(verdict.point, verdict.outcome == Outcome::TargetAlreadyHit);
        }
        break;
    case Outcome::Wall:
        sounds.PlayImpact(verdict.point);
        break;
    case Outcome::Nothing:
        break;
    }
}

void SoundCues::OnLastTargetHit()
{
    sounds.PlayLastTarget();
}

void SoundCues::OnNewLevel(std::uint32_t /*seed*/)
{
    sounds.PlayNewLevel();
}

void SoundCues::OnPauseChanged(bool paused)
{
    sounds.SetPaused(paused);
}

} // namespace oru::quor::Audio
