#include "game/GameStats.h"

#include "tools/Log.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace oru::quor::Game {

void GameStats::Start()
{
    started = true;
    startTime = clock();
    // Only pauses after the start count against the game's time.
    pausedTotal = {};
    pauseStart = startTime;
    std::cout << "Here you go!" << std::endl;
    LogEvent("Game started");
}

void GameStats::Finish()
{
    finishTime = clock();
    finished = true;
    const std::string report = GetStatsString();
    std::cout << "Finished!\n" << report << std::endl;
    LogEvent("Game Finished\n" + report);
}

bool GameStats::RegisterHit(std::int32_t id)
{
    ++hitCount;
    bool changed = false;
    for (TargetEntry& entry : targets) {
        if (!entry.hit && entry.id == id) {
            entry.hit = true;
            changed = true;
        }
    }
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
    const auto end = finished ? finishTime : paused ? pauseStart : clock();
    return std::chrono::duration<double>(end - startTime - pausedTotal).count();
}

void GameStats::Pause()
{
    if (paused) {
        return;
    }
    paused = true;
    pauseStart = clock();
}

void GameStats::Resume()
{
    if (!paused) {
        return;
    }
    paused = false;
    // A finished game's time is fixed already; a game not started has none yet.
    if (started && !finished) {
        pausedTotal += clock() - std::max(pauseStart, startTime);
    }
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
    started = false;
    finished = false;
    hitCount = 0;
    shotCount = 0;
    allTargetsHit = false;
}

} // namespace oru::quor::Game
