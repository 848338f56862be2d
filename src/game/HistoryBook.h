#pragma once

#include "game/GameEvents.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace oru::quor::Game {

// The history file of finished games as the game needs it while it runs: read
// once before play, so a finish never waits for a long file, and kept up to date
// with every game this run appends.
class HistoryBook {
  public:
    // An empty path keeps no history: nothing is read or written.
    explicit HistoryBook(std::string path);

    // Reads the file's best completed time of every seed; a missing file is an
    // empty history. Damaged lines are skipped; the first few warnings are
    // reported on standard output and in the log.
    void Load();
    // Appends the finished game and returns what the finish panel shows. Loads the
    // file first if Load has not run.
    // replay names the game's replay file, if it has one.
    FinishRecord Record(const GameSnapshot& figures, std::uint32_t seed, std::size_t rooms,
                        const std::string& replay = {});

    const std::string& Path() const { return path; }

  private:
    std::string path;
    bool loaded = false;
    std::map<std::uint32_t, double> bestBySeed;
};

} // namespace oru::quor::Game
