#include "app/StartUp.h"

#include "app/CommandLine.h"
#include "app/Version.h"
#include "config/Settings.h"
#include "game/GameHistory.h"
#include "game/HistoryPath.h"
#include "game/HistoryReport.h"
#include "tools/Log.h"
#include "tools/PlayerFiles.h"
#include "world/ReplayCheck.h"

#include "oru/tools/Logger.h"

#include <iostream>
#include <sstream>
#include <string>

namespace oru::quor::App {

namespace {

// "--history": the finished games and the best times, without a window.
int PrintHistory()
{
    using namespace Game;
    const HistoryRead history = ReadHistory(HistoryPath());
    // A history of damaged lines is said in a page, not a line each.
    constexpr std::size_t warningsShown = 50;
    for (std::size_t i = 0; i < history.warnings.size() && i < warningsShown; ++i) {
        std::cout << history.warnings[i] << "\n";
    }
    if (history.warnings.size() > warningsShown) {
        std::cout << "WARNING: " << history.warnings.size() - warningsShown << " more damaged lines skipped\n";
    }
    std::cout << FormatHistoryReport(history.entries) << std::flush;
    return exitNormal;
}

// "--check-replay FILE": the recorded game played through without a window.
// Only the report line and what went wrong are printed: the game's own console
// lines (the start, the finish) are those of the recorded game.
int CheckReplayFile(const std::string& path)
{
    World::Replay replay;
    std::string error;
    if (!World::ReadReplayFile(path, replay, error)) {
        std::cerr << "ERROR: cannot replay " << path << ": " << error << std::endl;
        return exitReplayUnreadable;
    }
    std::ostringstream quiet;
    std::streambuf* console = std::cout.rdbuf(quiet.rdbuf());
    const World::ReplayCheck check = World::CheckReplay(replay);
    std::cout.rdbuf(console);
    std::cout << check.report << std::endl;
    if (!check.matches) {
        std::cerr << "Replay differs: " << check.difference << std::endl;
        return exitReplayDiffers;
    }
    return exitNormal;
}

// The options that end at once keep no log: they would otherwise replace the
// last game's. Naming the files writes nothing; the log opens at its first entry.
void PointFilesAt(const PlayerFolders& folders, bool keepLog)
{
    oru::tools::Logger::Instance().UseFile(keepLog ? PlayerFile(folders.log, oru::tools::Logger::defaultFileName)
                                                   : std::string());
    Settings::Instance().fileName = PlayerFile(folders.settings, Settings::Instance().fileName);
    Game::SetHistoryPath(PlayerFile(folders.history, Game::historyFileName));
}

std::string FilesText(const PlayerFolders& folders)
{
    return "Settings: " + Settings::Instance().fileName + "\nHistory:  " + Game::HistoryPath() +
           "\nLog:      " + PlayerFile(folders.log, oru::tools::Logger::defaultFileName) + "\n";
}

} // namespace

std::string ReplayFolderOfThisRun()
{
    const std::string& history = Game::HistoryPath();
    const std::size_t slash = history.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : history.substr(0, slash + 1);
    return folder + World::replayFolderName;
}

std::optional<int> ActOnCommandLine(int argc, char** argv, std::string& replayToWatch)
{
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    std::string warning;
    const PlayerFolders folders = PlayerFoldersOfThisRun(warning);
    const bool play =
        commandLine.action == CommandLineAction::Play || commandLine.action == CommandLineAction::WatchReplay;

    std::string error;
    // Only a game makes the folders; the options below at most read.
    const bool made = !play || MakePlayerFolders(folders, error);
    // Before the first entry, so the log starts in its own folder.
    PointFilesAt(folders, play);

    switch (commandLine.action) {
    case CommandLineAction::Version:
        std::cout << VersionBanner() << std::endl;
        return exitNormal;
    case CommandLineAction::Mistake:
        // An option short of its file says so; anything else is unknown.
        std::cerr << "quorax: " << (commandLine.mistake.find(" needs ") != std::string::npos ? "" : "unknown option: ")
                  << commandLine.mistake << "\n"
                  << UsageText() << std::flush;
        return exitUsage;
    case CommandLineAction::Help:
        std::cout << UsageText() << "Files of this game:\n" << FilesText(folders) << std::flush;
        return exitNormal;
    case CommandLineAction::History:
        return PrintHistory();
    case CommandLineAction::CheckReplay:
        return CheckReplayFile(commandLine.file);
    case CommandLineAction::WatchReplay:
        replayToWatch = commandLine.file;
        break;
    case CommandLineAction::Play:
        break;
    }

    if (!warning.empty()) {
        ReportError(warning);
    }
    if (!made) {
        ReportError("WARNING: " + error + "; the game goes on, but may not save its settings, history or log");
    }
    return std::nullopt;
}

} // namespace oru::quor::App
