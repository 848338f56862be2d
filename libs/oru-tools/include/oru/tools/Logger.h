#pragma once

#include <cstdio>
#include <string>
#include <utility>

namespace oru::tools {

// Process-wide log, by default "quorax.log" in the working directory.
// The file is rewritten at every start (opened at the first entry, so a run
// that names another file first never touches the default one) and flushed
// after every entry, so a crash keeps everything logged before it. The instance
// is a function-local static; built at the first entry of the run, it is
// destroyed after everything built later, which may therefore still log.
class Logger {
  public:
    enum class LogLevel : int { Trace = 0, Info = 1, Warning = 2, Error = 3 };

    static Logger& Instance()
    {
        static Logger instance;
        return instance;
    }

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Writes the message unchanged.
    void Log(std::string message, LogLevel level);
    void Log(std::string message, int level) { Log(std::move(message), static_cast<LogLevel>(level)); }

    // Writes "YYYY-MM-DD HH:MM:SS.mmm " before the message (local time).
    void LogWithDatenAndTime(std::string message, LogLevel level);
    void LogWithDatenAndTime(std::string message, int level)
    {
        LogWithDatenAndTime(std::move(message), static_cast<LogLevel>(level));
    }

    void LogSeparationLine();

    const std::string& FileName() const { return fileName; }
    // Writes the log to path from now on. Entries already written (by an object
    // built before the path was known) move to the new file and the old one is
    // removed, so one run keeps one log. An empty path keeps no log: what was
    // written is removed and later entries are dropped.
    void UseFile(std::string path);

    static constexpr const char* defaultFileName = "quorax.log";

  private:
    Logger();
    ~Logger();

    void Write(const std::string& text);

    std::string fileName = defaultFileName;
    std::FILE* file = nullptr;
    bool opened = false;
};

// Local date and time with milliseconds, as used by LogWithDatenAndTime.
std::string CurrentDateAndTime();

} // namespace oru::tools
