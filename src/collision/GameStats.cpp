/*
 * Keeps the score of the current game in one process-wide object and turns it into the report
 * text. Start and Finish record flags and times, RegisterHit updates the target list, and
 * GetStatsString reads all of it without changing anything. The targets must be listed before hits
 * can mark them.
 */
#include "collision/GameStats.h"

#include "audio/GameSounds.h"
#include "tools/Log.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace oru::quor::Collision {

GameStats& GameStats::Instance()
{
    static GameStats instance;
    return instance;
}

void GameStats::Start()
{
    started = true;
    startTime = std::chrono::system_clock::now();
    std::cout << "Here you go!" << std::endl;
    LogEvent("Game started");
    if (sounds != nullptr) {
        sounds->PlayStart();
    }
}

void GameStats::Finish()
{
    // Time and flag are set before the report is built, so it measures up to this moment and later
    // reports show the same time.
    finishTime = std::chrono::system_clock::now();
    finished = true;
    const std::string report = GetStatsString();
    std::cout << "Finished!\n" << report << std::endl;
    LogEvent("Game Finished\n" + report);
    if (sounds != nullptr) {
        sounds->PlayFinish(allTargetsHit);
    }
}

void GameStats::RegisterHit(std::int32_t id)
{
    // Counts repeats too: with three targets, hits on ids 0, 0 and 1 give a hitCount of 3 but only
    // 2 of 3 targets.
    ++hitCount;
    bool changed = false;
    for (TargetEntry& entry : targets) {
        if (!entry.hit && entry.id == id) {
            entry.hit = true;
            changed = true;
            if (markTargetHit) {
                markTargetHit(id);
            }
        }
    }
    // all_of is true for an empty list, so without changed a hit on an unlisted id would complete
    // a level that has no targets.
    if (changed && std::all_of(targets.begin(), targets.end(), [](const TargetEntry& e) { return e.hit; })) {
        allTargetsHit = true;
    }
}

std::string GameStats::GetStatsString() const
{
    const auto hitTargets = std::count_if(targets.begin(), targets.end(), [](const TargetEntry& e) { return e.hit; });

    // Before the start there is no start time to measure from.
    std::chrono::duration<double> elapsed(0.0);
    if (started) {
        elapsed = (finished ? finishTime : std::chrono::system_clock::now()) - startTime;
    }
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%f", elapsed.count());

    return "Hit Ration: " + std::to_string(static_cast<std::uint32_t>(hitCount)) + "/" +
           std::to_string(static_cast<std::uint32_t>(shotCount)) +
           " Target Completion Ratio: " + std::to_string(hitTargets) + "/" + std::to_string(targets.size()) +
           " Completed: " + (allTargetsHit ? "yes" : "no") + " Time: " + seconds;
}

void GameStats::ResetCounters()
{
    hitCount = 0;
    shotCount = 0;
}

void GameStats::ResetForNewLevel()
{
    // markTargetHit and sounds are kept across levels.
    targets.clear();
    started = false;
    finished = false;
    hitCount = 0;
    shotCount = 0;
    allTargetsHit = false;
}

} // namespace oru::quor::Collision
