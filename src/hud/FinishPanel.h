#pragma once

#include "game/GameEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oru::quor::Hud {

// How the finished game stands against this seed's best, as the finish panel
// says it: the comparison, then why the game is no best when it is none.
struct VerdictLine {
    enum class Tone {
        Plain,
        Praise, // a new best, or the seed's first completed game
    };
    std::string text;
    Tone tone = Tone::Plain;
};

// "Best on seed 1: 48.5 s, this game 3.2 s faster: New best!", "First completed
// game on seed 1", or the best so far and the reason this game does not count.
// seed is the level's, the one the game was played on.
std::vector<VerdictLine> FinishVerdict(const Game::FinishRecord& record, std::uint32_t seed);

} // namespace oru::quor::Hud
