#include "tools/Log.h"

#include "oru/tools/Logger.h"

#include <iostream>

namespace oru::quor {

using oru::tools::Logger;

void LogEvent(const std::string& message)
{
    Logger::GetInstance().LogWithDatenAndTime(message, Logger::LogLevel::Info);
}

void LogPlain(const std::string& message)
{
    Logger::GetInstance().Log(message, Logger::LogLevel::Info);
}

void LogSeparation()
{
    Logger::GetInstance().LogSeparationLine();
}

void ReportError(const std::string& message)
{
    std::cout << message << std::endl;
    LogEvent(message);
}

} // namespace oru::quor
