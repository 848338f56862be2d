/*
 * Turns the game history into the text lines of the bests page, reading the entries from the back
 * so the latest come first. One pass gathers the seeds and their lowest times for the first
 * section; the second section lists the entries themselves, including those that do not count as a
 * best. A tab separates the two columns.
 */
#include "hud/PersonalBests.h"

#include "hud/HudLayout.h"

#include <algorithm>
#include <map>

namespace oru::quor::Hud {

std::vector<std::string> PersonalBestLines(const std::vector<Game::HistoryEntry>& entries)
{
    std::vector<std::string> lines;
    // Seeds by the last game played on them, newest first, each with its best.
    std::vector<std::uint32_t> seeds;
    // The map sorts by seed number, so the order of play has to be kept in the separate list.
    std::map<std::uint32_t, double> best;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!Game::CountsAsBest(*entry)) {
            continue;
        }
        if (std::find(seeds.begin(), seeds.end(), entry->seed) == seeds.end()) {
            seeds.push_back(entry->seed);
        }
        const auto known = best.find(entry->seed);
        // Times of 28, 25 and 30 on one seed leave 25, whichever was played last.
        if (known == best.end() || entry->seconds < known->second) {
            best[entry->seed] = entry->seconds;
        }
    }
    lines.push_back("Best completed time per seed");
    if (seeds.empty()) {
        lines.push_back("  none yet: finish a game with every target hit");
    }
    for (std::size_t i = 0; i < seeds.size() && i < bestSeedRows; ++i) {
        lines.push_back("  seed " + std::to_string(seeds[i]) + "\t" + FormatSeconds(best[seeds[i]], 3) + " s");
    }
    // Seven seeds give five rows and then "and 2 more seeds".
    if (seeds.size() > bestSeedRows) {
        lines.push_back("  and " + std::to_string(seeds.size() - bestSeedRows) + " more seeds (quorax --history)");
    }
    lines.push_back("Last games");
    if (entries.empty()) {
        lines.push_back("  none yet");
    }
    std::size_t shown = 0;
    for (auto entry = entries.rbegin(); entry != entries.rend() && shown < lastGameRows; ++entry, ++shown) {
        // Without the seconds of the clock: the minute tells games apart well enough.
        const std::string when = entry->when.substr(0, 16);
        lines.push_back("  " + when + "\tseed " + std::to_string(entry->seed) + "  " +
                        FormatSeconds(entry->seconds, 3) + " s  " + std::to_string(entry->targetsHit) + "/" +
                        std::to_string(entry->targets) + (entry->completed ? "  completed" : "") +
                        (entry->countersReset ? "  F2 reset" : ""));
    }
    return lines;
}

} // namespace oru::quor::Hud
