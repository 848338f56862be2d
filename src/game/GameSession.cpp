/*
 * Applies the game's rules to overlaps and shots that the collision code has already worked out.
 * BeginLevel clears the state for a level, ApplyOverlaps starts and finishes the game, and Shoot
 * scores hits, with the counts kept in stats and the outcomes passed to the listeners through
 * Tell. State changes before the listeners hear of it, so one that reads the session inside a
 * callback sees the new values. BeginLevel tells nobody; AnnounceNewLevel does that separately and
 * sends the seed BeginLevel stored.
 */
#include "game/GameSession.h"

#include "tools/Log.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

namespace oru::quor::Game {

namespace {

std::string FormatVector(const glm::vec3& v)
{
    char text[96];
    std::snprintf(text, sizeof text, "%f,%f,%f", v.x, v.y, v.z);
    return text;
}

} // namespace

GameSession::GameSession(std::string historyPath) : history(std::move(historyPath)) {}

void GameSession::AddListener(GameListener& listener)
{
    // Adding the same listener twice keeps one entry, so it hears each event once.
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) {
        listeners.push_back(&listener);
    }
}

void GameSession::RemoveListener(GameListener& listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

template <typename Call> void GameSession::Tell(Call call)
{
    // Walks the live vector in the order of adding, so a callback must not add or remove
    // listeners: that could invalidate the iterators of this loop.
    for (GameListener* listener : listeners) {
        call(*listener);
    }
}

void GameSession::BeginLevel(const std::vector<std::int32_t>& targetIds, std::uint32_t levelSeed,
                             std::size_t levelRooms)
{
    stats.ResetForNewLevel(targetIds);
    hitMarkers.clear();
    countersReset = false;
    // Clears the name, so NameReplay has to be called after BeginLevel for the name to reach the
    // history.
    replayName.clear();
    seed = levelSeed;
    rooms = levelRooms;
}

void GameSession::AnnounceNewLevel()
{
    Tell([this](GameListener& l) { l.OnNewLevel(seed); });
}

void GameSession::ApplyOverlaps(std::span<const Collision::OverlapKind> overlaps)
{
    // Overlaps are handled in the order given. The finished and started flags make repeats
    // harmless: a player who stays in the goal room for many frames finishes once.
    for (const Collision::OverlapKind kind : overlaps) {
        if (kind == Collision::OverlapKind::GoalRoom && !stats.finished) {
            Finish();
        }
        if (kind == Collision::OverlapKind::StartPlane && !stats.started) {
            stats.Start();
            Tell([](GameListener& l) { l.OnGameStarted(); });
        }
    }
}

void GameSession::Finish()
{
    // Must come before Snapshot: it fixes the finish time and sets finished, so the recorded
    // seconds are final. The listeners are told last because they receive the record that
    // history.Record returns.
    stats.Finish();
    const FinishRecord record = history.Record(Snapshot(), seed, rooms, replayName);
    Tell([&record](GameListener& l) { l.OnGameFinished(record); });
}

ShotVerdict GameSession::Shoot(const glm::vec3& from, const Collision::ShotResult& met)
{
    ShotVerdict verdict;
    verdict.from = from;
    if (Paused()) {
        return verdict;
    }
    verdict.point = met.point;
    verdict.normal = met.normal;
    bool targetChanged = false;
    // Kept to detect the change to complete, so OnLastTargetHit fires on the completing shot and
    // not on later ones.
    const bool completeBefore = stats.allTargetsHit;
    switch (met.kind) {
    case Collision::ShotResult::Kind::Nothing:
        verdict.outcome = ShotVerdict::Outcome::Nothing;
        break;
    case Collision::ShotResult::Kind::Wall:
        verdict.outcome = ShotVerdict::Outcome::Wall;
        break;
    case Collision::ShotResult::Kind::Target:
        // Read before RegisterHit below marks the target; afterwards a first hit would look like
        // TargetAlreadyHit.
        verdict.outcome =
            stats.IsTargetHit(met.targetId) ? ShotVerdict::Outcome::TargetAlreadyHit : ShotVerdict::Outcome::Target;
        verdict.registered = stats.started;
        if (verdict.registered) {
            LogEvent("Raycast Hit: Pos: " + FormatVector(met.point) + " Normal: " + FormatVector(met.normal));
            // Makes room before adding: with 256 markers the oldest goes and the new one brings
            // the count back to 256.
            if (hitMarkers.size() >= maxHitMarkers) {
                hitMarkers.erase(hitMarkers.begin());
            }
            hitMarkers.push_back(met.point);
            // A target with a negative id is still logged and marked, but leaves hitCount and the
            // target entries alone.
            if (met.targetId >= 0) {
                targetChanged = stats.RegisterHit(met.targetId);
            }
        }
        break;
    }
    // Counted before any listener is told, and also before the game starts, where a target shot
    // raises shots but not hits.
    ++stats.shotCount;
    if (targetChanged) {
        // For one shot the order is OnTargetHit, OnShot, then OnLastTargetHit.
        Tell([&met](GameListener& l) { l.OnTargetHit(met.targetId); });
    }
    Tell([&verdict](GameListener& l) { l.OnShot(verdict); });
    if (!completeBefore && stats.allTargetsHit) {
        Tell([](GameListener& l) { l.OnLastTargetHit(); });
    }
    return verdict;
}

void GameSession::SetPaused(bool paused)
{
    if (paused == stats.clock.Paused()) {
        return;
    }
    if (paused) {
        stats.clock.Pause();
    } else {
        stats.clock.Resume();
    }
    Tell([paused](GameListener& l) { l.OnPauseChanged(paused); });
}

void GameSession::ResetCounters()
{
    const std::string message = "Clear Hits / Reset Game Stats";
    LogPlain(message);
    hitMarkers.clear();
    // Before the start nothing of the game is lost; after the finish it is recorded.
    if (stats.started && !stats.finished) {
        countersReset = true;
    }
    stats.ResetCounters();
    Tell([&message](GameListener& l) { l.OnCountersReset(message); });
}

std::string GameSession::ReportStats()
{
    const std::string report = "Game Stats " + stats.GetStatsString();
    LogPlain(report);
    std::cout << report << std::endl;
    Tell([&report](GameListener& l) { l.OnStatsReported(report); });
    return report;
}

GameSnapshot GameSession::Snapshot() const
{
    GameSnapshot snapshot;
    snapshot.seconds = stats.ElapsedSeconds();
    snapshot.hits = static_cast<std::uint32_t>(stats.hitCount);
    snapshot.shots = static_cast<std::uint32_t>(stats.shotCount);
    snapshot.targetsHit = stats.TargetsHit();
    snapshot.targets = stats.targets.size();
    snapshot.started = stats.started;
    snapshot.finished = stats.finished;
    snapshot.completed = stats.allTargetsHit;
    snapshot.countersReset = countersReset;
    return snapshot;
}

} // namespace oru::quor::Game
