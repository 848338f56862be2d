#include "game/HistoryPath.h"

#include "game/GameHistory.h"

#include <utility>

namespace oru::quor::Game {

namespace {
// Process-wide like the settings file's name: one run has one history file.
std::string historyPath = historyFileName;
} // namespace

const std::string& HistoryPath()
{
    return historyPath;
}

void SetHistoryPath(std::string path)
{
    historyPath = std::move(path);
}

} // namespace oru::quor::Game
