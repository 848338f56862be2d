/*
 * Builds the history report as one string in two passes over the entries: first a table row per
 * game, in the order given, then the best time per seed. Only the second pass filters with
 * CountsAsBest, so games that are not bests still appear in the table. Nothing is printed here;
 * the caller gets the text.
 */
#include "game/HistoryReport.h"

#include "game/HistoryPath.h"

#include <cstdio>
#include <map>

namespace oru::quor::Game {

std::string FormatHistoryReport(const std::vector<HistoryEntry>& entries)
{
    if (entries.empty()) {
        return "No finished games yet (" + HistoryPath() + " is empty or missing).\n";
    }
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-19s  %10s  %5s  %4s  %5s  %7s  %9s  %10s  %s\n", "Date", "Seed", "Rooms",
                  "Hits", "Shots", "Targets", "Completed", "Time (s)", "Replay");
    out += line;
    bool anyReset = false;
    for (const HistoryEntry& e : entries) {
        const std::string targets = std::to_string(e.targetsHit) + "/" + std::to_string(e.targets);
        const std::string replay = e.replay.empty() ? "-" : e.replay;
        // The widths match those of the heading above, so change both together. snprintf writes at
        // most 255 characters and a terminator into line.
        std::snprintf(line, sizeof line, "%-19s  %10u  %5zu  %4u  %5u  %7s  %9s  %10.3f  %s%s\n", e.when.c_str(),
                      e.seed, e.rooms, e.hits, e.shots, targets.c_str(), e.completed ? "yes" : "no", e.seconds,
                      replay.c_str(), e.countersReset ? "  F2 reset" : "");
        out += line;
        anyReset = anyReset || e.countersReset;
    }
    if (anyReset) {
        out += "F2 reset: the counts were reset during the game, which is not a best.\n";
    }
    // An ordered map, so the seeds are listed in ascending order whatever the order of the games.
    std::map<std::uint32_t, double> best;
    for (const HistoryEntry& e : entries) {
        if (!CountsAsBest(e)) {
            continue;
        }
        const auto found = best.find(e.seed);
        // Keeps the minimum: times of 42.5, 40.1 and 41.0 on one seed leave 40.1.
        if (found == best.end() || e.seconds < found->second) {
            best[e.seed] = e.seconds;
        }
    }
    out += "\nBest completed time per seed:\n";
    if (best.empty()) {
        out += "  none yet: no game was completed (every target hit)\n";
    }
    for (const auto& [seed, seconds] : best) {
        std::snprintf(line, sizeof line, "  seed %10u  %10.3f s\n", seed, seconds);
        out += line;
    }
    return out;
}

} // namespace oru::quor::Game
