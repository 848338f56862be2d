#include "hud/FinishPanel.h"

#include "hud/HudLayout.h"

#include <cmath>

namespace oru::quor::Hud {

namespace {

std::string BestSoFar(std::uint32_t seed, double best, int decimals)
{
    return "Best on seed " + std::to_string(seed) + ": " + FormatSeconds(best, decimals) + " s";
}

// Tenths read at a glance; a difference that would read 0.0 shows its
// thousandths, as the panel's time does, so a near miss still reads as one.
int ComparisonDecimals(double difference)
{
    return std::abs(difference) < 0.05 ? 3 : 1;
}

} // namespace

std::vector<VerdictLine> FinishVerdict(const Game::FinishRecord& record, std::uint32_t seed)
{
    const Game::GameSnapshot& game = record.figures;
    const std::string seedText = std::to_string(seed);
    std::vector<VerdictLine> lines;
    const bool counts = game.completed && !game.countersReset;
    if (!counts) {
        lines.push_back({record.previousBest ? BestSoFar(seed, *record.previousBest, 1)
                                             : "No completed game on seed " + seedText + " yet"});
        // F2 first: it also clears the completion, so it is the reason behind both.
        lines.push_back({game.countersReset ? "Not a best: F2 reset the counts during this game"
                                            : "Not a best: not every target was hit"});
        return lines;
    }
    if (!record.previousBest) {
        lines.push_back({"First completed game on seed " + seedText, VerdictLine::Tone::Praise});
        return lines;
    }
    const double difference = game.seconds - *record.previousBest;
    const int decimals = ComparisonDecimals(difference);
    std::string text = BestSoFar(seed, *record.previousBest, decimals) + ", this game ";
    if (FormatSeconds(std::abs(difference), decimals) == FormatSeconds(0.0, decimals)) {
        text += "as fast";
    } else {
        text += FormatSeconds(std::abs(difference), decimals) + (difference < 0.0 ? " s faster" : " s slower");
    }
    if (record.newBest) {
        lines.push_back({text + ": New best!", VerdictLine::Tone::Praise});
    } else {
        lines.push_back({text});
    }
    return lines;
}

} // namespace oru::quor::Hud
