#include "hud/HudState.h"

#include "collision/GameStats.h"
#include "tools/Log.h"

#include <algorithm>
#include <chrono>

namespace oru::quor::Hud {

namespace {

// Weight of the newest frame in the shown frame rate: steady enough to read.
constexpr double frameRateSmoothing = 0.05;

} // namespace

GameFigures ReadFigures(const Collision::GameStats& stats)
{
    GameFigures figures;
    if (stats.started) {
        const auto end = stats.finished ? stats.finishTime : std::chrono::system_clock::now();
        figures.seconds = std::chrono::duration<double>(end - stats.startTime).count();
    }
    figures.hits = static_cast<std::uint32_t>(stats.hitCount);
    figures.shots = static_cast<std::uint32_t>(stats.shotCount);
    figures.targetsHit = static_cast<std::size_t>(std::count_if(
        stats.targets.begin(), stats.targets.end(), [](const Collision::GameStats::TargetEntry& e) { return e.hit; }));
    figures.targets = stats.targets.size();
    figures.started = stats.started;
    figures.finished = stats.finished;
    figures.completed = stats.allTargetsHit;
    return figures;
}

void HudState::Update(const Collision::GameStats& stats, std::uint32_t levelSeed, std::size_t rooms, double time,
                      double frameSeconds)
{
    now = time;
    seed = levelSeed;
    figures = ReadFigures(stats);
    if (frameSeconds > 0.0) {
        smoothedFrameSeconds = smoothedFrameSeconds <= 0.0
                                   ? frameSeconds
                                   : smoothedFrameSeconds + frameRateSmoothing * (frameSeconds - smoothedFrameSeconds);
        framesPerSecond = 1.0 / smoothedFrameSeconds;
    }
    if (figures.started && !wasStarted) {
        Say("Here you go!");
    }
    if (figures.finished && !wasFinished) {
        Say("Finished!");
        RecordFinish(rooms);
    }
    if (!figures.finished) {
        finish.reset();
    }
    wasStarted = figures.started;
    wasFinished = figures.finished;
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

void HudState::RecordFinish(std::size_t rooms)
{
    const HistoryRead history = ReadHistory(historyPath);
    FinishRecord record;
    record.figures = figures;
    record.previousBest = BestCompletedTime(history.entries, seed);
    record.newBest = figures.completed && (!record.previousBest || figures.seconds < *record.previousBest);
    finish = record;

    HistoryEntry entry;
    entry.when = HistoryTimestamp();
    entry.seed = seed;
    entry.rooms = rooms;
    entry.hits = figures.hits;
    entry.shots = figures.shots;
    entry.targetsHit = figures.targetsHit;
    entry.targets = figures.targets;
    entry.completed = figures.completed;
    entry.seconds = figures.seconds;
    std::string error;
    historyProblem.clear();
    if (!AppendHistory(historyPath, entry, error)) {
        historyProblem = "WARNING: could not write the game to " + historyPath + ": " + error;
        ReportError(historyProblem);
    }
}

} // namespace oru::quor::Hud
