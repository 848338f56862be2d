#include "game/GameHistory.h"

#include "tools/FileRead.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

namespace oru::quor::Game {

namespace {

// Lines written before the reset and the replay columns have one and two
// fields fewer.
constexpr std::size_t fieldCount = 11;
constexpr std::size_t resetFieldCount = 10;
constexpr std::size_t olderFieldCount = 9;
constexpr std::string_view replaySuffix = ".qxreplay";
// The shortest and longest times a game can take: less than a millisecond is no
// game played, and a time beyond this (four months of play) is a damaged line.
constexpr double shortestGame = 0.0005;
constexpr double longestGame = 1.0e7;
// About 300,000 games: more than anyone plays, read in well under a second.
constexpr std::size_t historyFileLimit = 16 * 1024 * 1024;
// How long an append waits for another game that is writing the file at the
// same moment; a write takes microseconds, so only a stuck process waits it out.
constexpr auto lockPatience = std::chrono::seconds(2);

// An exclusive lock on fd, given up after lockPatience rather than waiting for
// ever on a process that holds it and hangs.
bool LockWithin(int fd)
{
    const auto giveUp = std::chrono::steady_clock::now() + lockPatience;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

template <typename T> bool ParseNumber(std::string_view text, T& value)
{
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int Digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYY-MM-DD HH:MM:SS", and a day and time that exist.
bool LooksLikeTimestamp(std::string_view text)
{
    constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) {
            return false;
        }
    }
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0)) {
        return false;
    }
    // A leap second is a second of its own.
    return Digits(text, 11, 2) <= 23 && Digits(text, 14, 2) <= 59 && Digits(text, 17, 2) <= 60;
}

// Whether the file exists and its last byte is not a line end.
bool EndsInsideALine(int fd)
{
    const off_t size = lseek(fd, 0, SEEK_END);
    if (size <= 0) {
        return false;
    }
    char last = '\n';
    return pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

} // namespace

std::string FormatHistoryLine(const HistoryEntry& entry)
{
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.6f", entry.seconds);
    return entry.when + "," + std::to_string(entry.seed) + "," + std::to_string(entry.rooms) + "," +
           std::to_string(entry.hits) + "," + std::to_string(entry.shots) + "," + std::to_string(entry.targetsHit) +
           "," + std::to_string(entry.targets) + "," + (entry.completed ? "1" : "0") + "," + seconds + "," +
           (entry.countersReset ? "1" : "0") + "," + entry.replay;
}

bool IsReplayName(std::string_view text)
{
    if (text.empty()) {
        return true;
    }
    if (text.size() <= replaySuffix.size() || !text.ends_with(replaySuffix)) {
        return false;
    }
    for (const char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain) {
            return false;
        }
    }
    return text.front() != '.';
}

std::optional<HistoryEntry> ParseHistoryLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    if ((fields.size() != fieldCount && fields.size() != resetFieldCount && fields.size() != olderFieldCount) ||
        !LooksLikeTimestamp(fields[0])) {
        return std::nullopt;
    }
    HistoryEntry entry;
    entry.when = std::string(fields[0]);
    unsigned completed = 2;
    unsigned reset = 0;
    const bool numbers = ParseNumber(fields[1], entry.seed) && ParseNumber(fields[2], entry.rooms) &&
                         ParseNumber(fields[3], entry.hits) && ParseNumber(fields[4], entry.shots) &&
                         ParseNumber(fields[5], entry.targetsHit) && ParseNumber(fields[6], entry.targets) &&
                         ParseNumber(fields[7], completed) && ParseNumber(fields[8], entry.seconds) &&
                         (fields.size() == olderFieldCount || ParseNumber(fields[9], reset));
    // A time cut short still parses as a number, so a cut line must also lack its
    // line end to be caught; here only the values' own sense is checked. A line
    // closed as cut ends in a field no replay name looks like.
    const std::string_view replay = fields.size() == fieldCount ? fields[10] : std::string_view();
    // A time of no length (or -0, or a denormal) would be a best none can beat.
    if (!numbers || completed > 1 || reset > 1 || !(entry.seconds >= shortestGame && entry.seconds <= longestGame) ||
        entry.hits > entry.shots || entry.targetsHit > entry.targets || !IsReplayName(replay)) {
        return std::nullopt;
    }
    entry.replay = std::string(replay);
    entry.completed = completed == 1;
    entry.countersReset = reset == 1;
    return entry;
}

HistoryRead ReadHistory(const std::string& path)
{
    HistoryRead result;
    std::string content;
    std::string reason;
    const FileRead read = ReadRegularFile(path, historyFileLimit, content, reason);
    if (read == FileRead::Refused) {
        result.warnings.push_back("WARNING: could not read " + path + ": " + reason);
    }
    if (read != FileRead::Read) {
        return result;
    }
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < content.size()) {
        ++number;
        const std::size_t end = content.find('\n', start);
        const bool whole = end != std::string::npos;
        const std::string_view line(content.data() + start, (whole ? end : content.size()) - start);
        start = whole ? end + 1 : content.size();
        if (number == 1 && line.starts_with("date,")) {
            continue;
        }
        // A line without its line end was cut while being written.
        const std::optional<HistoryEntry> entry = whole ? ParseHistoryLine(line) : std::nullopt;
        if (entry) {
            result.entries.push_back(*entry);
        } else if (!line.empty()) {
            result.warnings.push_back("WARNING: skipped damaged line " + std::to_string(number) + " of " + path);
        }
    }
    return result;
}

bool AppendHistory(const std::string& path, const HistoryEntry& entry, std::string& error)
{
    // A FIFO or a device in its place is never opened (opening can block or have
    // effects of its own), and the open itself never waits.
    struct stat kind {};
    if (stat(path.c_str(), &kind) == 0 && !S_ISREG(kind.st_mode)) {
        error = "it is " + EntryKindName(kind.st_mode) + ", not a regular file";
        return false;
    }
    const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (fstat(fd, &kind) != 0 || !S_ISREG(kind.st_mode)) {
        error = "it is " + EntryKindName(kind.st_mode) + ", not a regular file";
        close(fd);
        return false;
    }
    // Another game may be appending at the same moment: the header and cut
    // checks and the write must see the file as the other left it.
    if (!LockWithin(fd)) {
        error = "another process holds it locked";
        close(fd);
        return false;
    }
    std::string text;
    if (lseek(fd, 0, SEEK_END) == 0) {
        text = std::string(historyHeader) + "\n";
    } else if (EndsInsideALine(fd)) {
        // The cut line is closed with a last field that is no number, so however
        // it was cut (a time cut in its digits still reads as a number, and an
        // older line has one field fewer) it never reads as a game.
        text = ",cut\n";
    }
    text += FormatHistoryLine(entry) + "\n";
    const ssize_t written = write(fd, text.data(), text.size());
    const int writeErrno = errno;
    const bool ok = written == static_cast<ssize_t>(text.size());
    if (!ok) {
        error = written < 0 ? std::strerror(writeErrno) : "the disk is full";
    }
    close(fd);
    return ok;
}

bool CountsAsBest(const HistoryEntry& entry)
{
    return entry.completed && !entry.countersReset;
}

std::optional<double> BestCompletedTime(const std::vector<HistoryEntry>& entries, std::uint32_t seed)
{
    std::optional<double> best;
    for (const HistoryEntry& entry : entries) {
        if (CountsAsBest(entry) && entry.seed == seed && (!best || entry.seconds < *best)) {
            best = entry.seconds;
        }
    }
    return best;
}

std::string HistoryTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace oru::quor::Game
