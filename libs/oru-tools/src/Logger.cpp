#include "oru/tools/Logger.h"

#include <chrono>
#include <ctime>

namespace oru::tools {

namespace {
constexpr const char* separationLine =
    "--------------------------------------------------------------------------------";
}

std::string CurrentDateAndTime()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);

    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char withMillis[40];
    std::snprintf(withMillis, sizeof withMillis, "%s.%03d", stamp, static_cast<int>(millis));
    return withMillis;
}

Logger::Logger() = default;

Logger::~Logger()
{
    // An object destroyed after the logger (a renderer a test keeps in a static)
    // may still log; it finds no file and its entry is dropped instead of being
    // written through a closed stream.
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

void Logger::Write(const std::string& text)
{
    if (!opened) {
        opened = true;
        file = std::fopen(fileName.c_str(), "w");
    }
    // Without a writable log the game still runs; entries are simply dropped.
    if (file == nullptr) {
        return;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
}

void Logger::UseFile(std::string path)
{
    if (!opened) {
        fileName = std::move(path);
        opened = fileName.empty();
        return;
    }
    if (path == fileName) {
        return;
    }
    std::string written;
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
        if (std::FILE* old = std::fopen(fileName.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, old)) > 0;) {
                written.append(buffer, n);
            }
            std::fclose(old);
        }
        std::remove(fileName.c_str());
    }
    fileName = std::move(path);
    file = fileName.empty() ? nullptr : std::fopen(fileName.c_str(), "w");
    if (file != nullptr) {
        std::fwrite(written.data(), 1, written.size(), file);
        std::fflush(file);
    }
}

void Logger::Log(std::string message, LogLevel)
{
    Write(message);
}

void Logger::LogWithDatenAndTime(std::string message, LogLevel)
{
    Write(CurrentDateAndTime() + " " + message);
}

void Logger::LogSeparationLine()
{
    Write(separationLine);
}

} // namespace oru::tools
