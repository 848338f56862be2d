/*
 * Passes messages to the single Logger instance. The two failure functions write to standard
 * output first and then log through LogEvent.
 */
#include "tools/Log.h"

#include "oru/tools/Logger.h"

#include <cstdlib>
#include <iostream>

namespace oru::quor {

using oru::tools::Logger;

void LogEvent(const std::string& message)
{
    Logger::Instance().LogWithDatenAndTime(message, Logger::LogLevel::Info);
}

void LogPlain(const std::string& message)
{
    Logger::Instance().Log(message, Logger::LogLevel::Info);
}

void LogSeparation()
{
    Logger::Instance().LogSeparationLine();
}

void ReportError(const std::string& message)
{
    std::cout << message << std::endl;
    LogEvent(message);
}

void EndStartUp(const std::string& message, bool lineEnd)
{
    std::cout << message;
    if (lineEnd) {
        std::cout << '\n';
    }
    std::cout << std::flush;
    LogEvent(message);
    // std::exit destroys static objects but does not unwind the stack, so the callers' local
    // objects are not destroyed.
    std::exit(1);
}

} // namespace oru::quor
