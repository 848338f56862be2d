#pragma once

#include <optional>
#include <string>

namespace oru::quor::App {

// The first step of main, before anything is logged. Options that end the run
// (--help, --version, --history, a mistake) print what they must and give the
// exit code. Otherwise the player's files are placed for this run (the working
// directory for a game beside its assets, the XDG folders for an installed one,
// made if missing), the log, the settings and the history are pointed at them,
// and the result is empty: the game goes on. --check-replay plays the file
// through without a window here. --replay puts the file to watch in
// replayToWatch and goes on.
std::optional<int> ActOnCommandLine(int argc, char** argv, std::string& replayToWatch);

// The folder the replays of this run's games go to: "replays" beside the history.
std::string ReplayFolderOfThisRun();

} // namespace oru::quor::App
