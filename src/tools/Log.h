#pragma once

#include <string>

namespace oru::quor {

// Every entry goes through the logger at level 1.

// Start-up steps, errors and game events: with date and time.
void LogEvent(const std::string& message);
// Reports requested by keys and the OpenGL details: the text unchanged.
void LogPlain(const std::string& message);
void LogSeparation();
// A failure the player should see: the message and a line end on standard
// output, and the same text in the log with date and time.
void ReportError(const std::string& message);
// A start-up failure that leaves nothing to show: the message on standard output
// (with a line end unless lineEnd is false), the same text in the log, then the
// process ends with exit code 1. The settings are not saved on this path.
[[noreturn]] void EndStartUp(const std::string& message, bool lineEnd = true);

} // namespace oru::quor
