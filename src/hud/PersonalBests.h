#pragma once

#include "game/GameHistory.h"

#include <cstddef>
#include <string>
#include <vector>

namespace oru::quor::Hud {

// The personal bests page's lines, "left\tright" for its two columns: the best
// completed time of the seeds played most lately (at most seedRows, then how
// many more), then the last games, newest first.
inline constexpr std::size_t bestSeedRows = 5;
inline constexpr std::size_t lastGameRows = 10;
std::vector<std::string> PersonalBestLines(const std::vector<Game::HistoryEntry>& entries);

} // namespace oru::quor::Hud
