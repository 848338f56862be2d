#pragma once

#include <string>

namespace oru::quor::App {

// What the command line asks for. Anything but no argument or one of the
// options is a mistake: the usage and exit code 2.
enum class CommandLineAction { Play, History, Help, Version, WatchReplay, CheckReplay, Mistake };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Play;
    // For a mistake: the argument that was not understood.
    std::string mistake;
    // For the replay options: the replay file.
    std::string file;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text --help prints, also printed (to standard error) after a mistake.
std::string UsageText();

// Exit codes of the program, as the manual page lists them.
inline constexpr int exitNormal = 0;
inline constexpr int exitStartUpFailed = 1;
inline constexpr int exitUsage = 2;
// --check-replay: the game played again came out otherwise than recorded, and
// the replay could not be read.
inline constexpr int exitReplayDiffers = 1;
inline constexpr int exitReplayUnreadable = 2;

} // namespace oru::quor::App
