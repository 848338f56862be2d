#pragma once

#include <string>

namespace oru::quor::Game {

// Where this run reads and appends the history: historyFileName in the working
// directory unless the start-up chose the player's data folder. Set once, before
// anything reads it.
const std::string& HistoryPath();
void SetHistoryPath(std::string path);

} // namespace oru::quor::Game
