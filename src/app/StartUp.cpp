#include "app/StartUp.h"

#include "app/CommandLine.h"
#include "app/Version.h"
#include "config/Settings.h"
#include "game/GameHistory.h"
#include "game/HistoryPath.h"
#include "game/HistoryReport.h"
#include "tools/Log.h"
#include "tools/PlayerFiles.h"

#include "oru/tools/Logger.h"

#include <iostream>
#include <string>

namespace oru::quor::App {

namespace {

// "--history": the finished games and the best times, without a window.
int PrintHistory()
{
    using namespace Game;
    const HistoryRead history = ReadHistory(HistoryPath());
    for (const std::string& warning : history.warnings) {
        std::cout << warning << "\n";
    }
    std::cout << FormatHistoryReport(history.entries) << std::flush;
    return exitNormal;
}

// Naming the files writes nothing: the log opens at its first entry.
void PointFilesAt(const PlayerFolders& folders)
{
    oru::tools::Logger& logger = oru::tools::Logger::Instance();
    logger.UseFile(PlayerFile(folders.log, logger.FileName()));
    Settings::Instance().fileName = PlayerFile(folders.settings, Settings::Instance().fileName);
    Game::SetHistoryPath(PlayerFile(folders.history, Game::historyFileName));
}

std::string FilesText()
{
    return "Settings: " + Settings::Instance().fileName + "\nHistory:  " + Game::HistoryPath() +
           "\nLog:      " + oru::tools::Logger::Instance().FileName() + "\n";
}

} // namespace

std::optional<int> ActOnCommandLine(int argc, char** argv)
{
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    switch (commandLine.action) {
    case CommandLineAction::Version:
        std::cout << VersionBanner() << std::endl;
        return exitNormal;
    case CommandLineAction::Mistake:
        std::cerr << "quorax: unknown option: " << commandLine.mistake << "\n" << UsageText() << std::flush;
        return exitUsage;
    default:
        break;
    }

    std::string warning;
    const PlayerFolders folders = PlayerFoldersOfThisRun(warning);
    // The options below only read: they make no folder.
    if (commandLine.action == CommandLineAction::Help) {
        PointFilesAt(folders);
        std::cout << UsageText() << "Files of this game:\n" << FilesText() << std::flush;
        return exitNormal;
    }
    if (commandLine.action == CommandLineAction::History) {
        PointFilesAt(folders);
        return PrintHistory();
    }

    std::string error;
    const bool made = MakePlayerFolders(folders, error);
    // Before the first entry, so the log starts in its own folder.
    PointFilesAt(folders);
    if (!warning.empty()) {
        ReportError(warning);
    }
    if (!made) {
        ReportError("WARNING: " + error + "; the game goes on, but may not save its settings, history or log");
    }
    return std::nullopt;
}

} // namespace oru::quor::App
