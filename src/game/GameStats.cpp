/*
 * Keeps the score of one game as plain flags, counts and target entries, with times taken as
 * readings of the shared clock. Start and Finish store those readings, RegisterHit updates the
 * entries, and the report is computed from them on demand. The methods do not check the order of
 * calls; the caller does.
 */
#include "game/GameStats.h"

#include "tools/Log.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace oru::quor::Game {

void GameStats::Start()
{
    started = true;
    startSeconds = clock.Seconds();
    std::cout << "Here you go!" << std::endl;
    LogEvent("Game started");
}

void GameStats::Finish()
{
    finishSeconds = clock.Seconds();
    // Set before the report is built, so ElapsedSeconds uses finishSeconds and the printed time
    // matches later reports.
    finished = true;
    const std::string report = GetStatsString();
    std::cout << "Finished!\n" << report << std::endl;
    LogEvent("Game Finished\n" + report);
}

bool GameStats::RegisterHit(std::int32_t id)
{
    // Counts repeat hits and unknown ids too: two hits on one target give hitCount 2 but
    // TargetsHit 1, and return true, then false.
    ++hitCount;
    bool changed = false;
    for (TargetEntry& entry : targets) {
        if (!entry.hit && entry.id == id) {
            entry.hit = true;
            changed = true;
        }
    }
    // Needs a changed entry because all_of is true for an empty list; a level without targets
    // therefore never becomes complete here.
    if (changed && std::all_of(targets.begin(), targets.end(), [](const TargetEntry& e) { return e.hit; })) {
        allTargetsHit = true;
    }
    return changed;
}

bool GameStats::IsTargetHit(std::int32_t id) const
{
    return std::any_of(targets.begin(), targets.end(), [id](const TargetEntry& e) { return e.id == id && e.hit; });
}

double GameStats::ElapsedSeconds() const
{
    // Before the start there is no start time to measure from.
    if (!started) {
        return 0.0;
    }
    // With a start at 2.0 and a finish at 14.5 this stays 12.5, however far the clock runs on.
    return (finished ? finishSeconds : clock.Seconds()) - startSeconds;
}

std::size_t GameStats::TargetsHit() const
{
    return static_cast<std::size_t>(
        std::count_if(targets.begin(), targets.end(), [](const TargetEntry& e) { return e.hit; }));
}

std::string GameStats::GetStatsString() const
{
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%f", ElapsedSeconds());

    return "Hit Ration: " + std::to_string(static_cast<std::uint32_t>(hitCount)) + "/" +
           std::to_string(static_cast<std::uint32_t>(shotCount)) +
           " Target Completion Ratio: " + std::to_string(TargetsHit()) + "/" + std::to_string(targets.size()) +
           " Completed: " + (allTargetsHit ? "yes" : "no") + " Time: " + seconds;
}

void GameStats::ResetCounters()
{
    hitCount = 0;
    shotCount = 0;
}

void GameStats::ResetForNewLevel(const std::vector<std::int32_t>& targetIds)
{
    targets.clear();
    for (const std::int32_t id : targetIds) {
        targets.push_back({id, false});
    }
    // The clock is left running; elapsed time is a difference of two readings, so it need not
    // restart at zero.
    started = false;
    finished = false;
    hitCount = 0;
    shotCount = 0;
    allTargetsHit = false;
}

} // namespace oru::quor::Game
