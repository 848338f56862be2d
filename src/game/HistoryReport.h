#pragma once

#include "game/GameHistory.h"

#include <string>
#include <vector>

namespace oru::quor::Game {

// The console table of every finished game, then the best completed time of
// each seed; a line saying so when nothing has been finished yet.
std::string FormatHistoryReport(const std::vector<HistoryEntry>& entries);

} // namespace oru::quor::Game
