#include "game/HistoryBook.h"

#include "game/GameHistory.h"
#include "tools/Log.h"

#include <utility>

namespace oru::quor::Game {

HistoryBook::HistoryBook(std::string historyPath) : path(std::move(historyPath)) {}

void HistoryBook::Load()
{
    loaded = true;
    bestBySeed.clear();
    if (path.empty()) {
        return;
    }
    const HistoryRead history = ReadHistory(path);
    // A damaged or unreadable history is said at start, where the player sees it,
    // and only a few lines of it: --history lists every one.
    constexpr std::size_t warningsShown = 5;
    for (std::size_t i = 0; i < history.warnings.size() && i < warningsShown; ++i) {
        ReportError(history.warnings[i]);
    }
    if (history.warnings.size() > warningsShown) {
        ReportError("WARNING: " + std::to_string(history.warnings.size() - warningsShown) +
                    " more history warnings, see quorax --history");
    }
    for (const HistoryEntry& entry : history.entries) {
        if (!CountsAsBest(entry)) {
            continue;
        }
        const auto known = bestBySeed.find(entry.seed);
        if (known == bestBySeed.end() || entry.seconds < known->second) {
            bestBySeed[entry.seed] = entry.seconds;
        }
    }
}

FinishRecord HistoryBook::Record(const GameSnapshot& figures, std::uint32_t seed, std::size_t rooms,
                                 const std::string& replay)
{
    if (!loaded) {
        Load();
    }
    FinishRecord record;
    record.figures = figures;
    record.seed = seed;
    if (const auto best = bestBySeed.find(seed); best != bestBySeed.end()) {
        record.previousBest = best->second;
    }
    record.newBest =
        figures.completed && !figures.countersReset && (!record.previousBest || figures.seconds < *record.previousBest);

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
    entry.countersReset = figures.countersReset;
    entry.replay = replay;
    std::string error;
    if (!path.empty() && !AppendHistory(path, entry, error)) {
        record.historyProblem = "WARNING: could not write the game to " + path + ": " + error;
        ReportError(record.historyProblem);
    }
    // The game counts for the bests of the rest of this run even when the file
    // could not take it: the panel and the file disagree only until the next start.
    if (record.newBest) {
        bestBySeed[seed] = figures.seconds;
    }
    return record;
}

} // namespace oru::quor::Game
