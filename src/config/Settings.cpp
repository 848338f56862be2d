#include "config/Settings.h"

#include "tools/FileRead.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oru::quor {

namespace {

bool EntryExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A settings file is a few hundred bytes; this is far beyond any a player
// writes, and small enough that reading it never holds up the start.
constexpr std::size_t settingsFileLimit = 1024 * 1024;
// Per-line messages shown before the rest are only counted: a damaged or
// foreign file must not flood the console.
constexpr std::size_t shownLineMessages = 50;

// A number as read from the front of a value text, and whether more than white
// space follows it.
template <typename T> struct LeadingNumber {
    T value;
    bool trailing;
};

bool OnlySpaceFrom(const char* cursor)
{
    while (*cursor != '\0') {
        if (std::isspace(static_cast<unsigned char>(*cursor)) == 0) {
            return false;
        }
        ++cursor;
    }
    return true;
}

// strtoul semantics (leading white space skipped, stops at the first non-digit),
// but a value that converts nothing, is negative or does not fit 32 bits is rejected.
std::optional<LeadingNumber<std::uint32_t>> ParseUnsigned(const std::string& text)
{
    const char* begin = text.c_str();
    const char* cursor = begin;
    while (*cursor == ' ' || *cursor == '\t' || *cursor == '\n' || *cursor == '\v' || *cursor == '\f' ||
           *cursor == '\r') {
        ++cursor;
    }
    // strtoul would quietly negate a minus sign into a huge value.
    if (*cursor == '-') {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    if (end == begin || errno == ERANGE || value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return LeadingNumber<std::uint32_t>{static_cast<std::uint32_t>(value), !OnlySpaceFrom(end)};
}

// strtof semantics; nothing converted, overflow and NaN are rejected.
std::optional<LeadingNumber<float>> ParseFloat(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(value)) {
        return std::nullopt;
    }
    return LeadingNumber<float>{value, !OnlySpaceFrom(end)};
}

// A range bound as the player would write it: 0.001, 1000000, 4294967295.
std::string FormatBound(double bound)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", bound);
    return text;
}

// A float as the saved file writes it.
std::string FormatFloat(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// A key or value as it can be shown on a terminal: bytes that are not printable
// ASCII are written as \xNN, so a binary file cannot send control sequences,
// and a very long text is cut.
std::string PrintableKey(const std::string& key)
{
    constexpr std::size_t longestShown = 64;
    std::string shown;
    for (std::size_t i = 0; i < key.size() && i < longestShown; ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        if ((byte >= 0x20 && byte < 0x7f) || byte == '\t') {
            shown += static_cast<char>(byte);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    if (key.size() > longestShown) {
        shown += "... (" + std::to_string(key.size()) + " bytes)";
    }
    return shown;
}

} // namespace

Settings& Settings::Instance()
{
    static Settings instance;
    return instance;
}

Settings::Settings() : Settings(settingRows) {}

Settings::Settings(std::span<const SettingRow> table) : rows(table.begin(), table.end())
{
    ResetToDefaults();
}

void Settings::ResetToDefaults()
{
    fileName = "settings.cfg";
    intSettings.clear();
    floatSettings.clear();
    boolSettings.clear();
    for (const SettingRow& row : rows) {
        std::visit(Overloaded{
                       [&](IntSetting id) { intSettings[id] = static_cast<std::uint32_t>(row.defaultValue); },
                       [&](FloatSetting id) { floatSettings[id] = static_cast<float>(row.defaultValue); },
                       [&](BoolSetting id) { boolSettings[id] = row.defaultValue != 0.0; },
                   },
                   row.id);
    }
    renderToggles = {
        {RenderToggle::FreeFly, false},   {RenderToggle::ShowLights, false},    {RenderToggle::AnimateLights, false},
        {RenderToggle::DebugDraw, false}, {RenderToggle::NormalMapping, false},
    };
    shadowMode = 2;
}

bool Settings::LoadDefault()
{
    if (!EntryExists(fileName)) {
        std::cout << "WARNING: could not read default settings file " << fileName << ". Using default values"
                  << std::endl;
        return false;
    }
    return LoadFile(fileName);
}

bool Settings::LoadFile(const std::string& path)
{
    if (!EntryExists(path)) {
        std::cout << "WARNING: could not read settings file " << path << ". Using default values" << std::endl;
        return false;
    }
    fileName = path;

    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        std::cout << "ERROR: unable to read settings due to previous error" << std::endl;
        return false;
    }
    if (!ApplyLines(lines)) {
        std::cout << "ERROR: unable to set settings due to previous error" << std::endl;
        return false;
    }
    return true;
}

bool Settings::Save()
{
    return WriteFile(fileName);
}

bool Settings::ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::string content;
    std::string reason;
    if (ReadRegularFile(path, settingsFileLimit, content, reason) != FileRead::Read) {
        std::cout << "ERROR: could not open settings file: " << path << " (" << reason << ")" << std::endl;
        return false;
    }
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = std::min(content.find('\n', start), content.size());
        if (end > start) {
            lines.push_back(content.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

bool Settings::ApplyLines(const std::vector<std::string>& lines)
{
    std::size_t shown = 0;
    std::size_t unshown = 0;
    const auto say = [&shown, &unshown](const std::string& message) {
        if (shown < shownLineMessages) {
            std::cout << message << std::endl;
            ++shown;
        } else {
            ++unshown;
        }
    };
    for (const std::string& line : lines) {
        // Only the space separates key and value; a line without one is both.
        const auto blank = line.find(' ');
        const std::string key = blank == std::string::npos ? line : line.substr(0, blank);
        const std::string value = blank == std::string::npos ? line : line.substr(blank + 1);

        if (const SettingRow* row = FindSettingRow(rows, key)) {
            std::string message;
            Apply(*row, value, message);
            if (!message.empty()) {
                say(message);
            }
        } else {
            say("ERROR: unable to find setting key: " + PrintableKey(key));
        }
    }
    if (unshown > 0) {
        std::cout << "ERROR: " << unshown << " more settings lines with problems were not listed" << std::endl;
    }
    return true;
}

bool Settings::Apply(const SettingRow& row, const std::string& value, std::string& message)
{
    std::string shown = "\"";
    shown += PrintableKey(value);
    shown += '"';
    const std::string invalid = "ERROR: invalid value for setting key: " + std::string(row.key) + ": " + shown;
    const std::string outside = invalid + " is outside " + FormatBound(row.minimum) + " to " + FormatBound(row.maximum);
    // The leading number is taken, as strtoul and strtof read it; text after it
    // is no part of it, and the player is told which number was taken.
    const auto readAs = [&](const std::string& number) {
        message = "WARNING: setting key " + std::string(row.key) + ": " + shown + " read as " + number;
    };
    const auto wholeNumber = [&]() -> std::optional<std::uint32_t> {
        const auto number = ParseUnsigned(value);
        if (!number) {
            message = invalid + " is not a whole number from 0 to " + FormatBound(anyUnsigned);
            return std::nullopt;
        }
        if (number->value < row.minimum || number->value > row.maximum) {
            message = outside;
            return std::nullopt;
        }
        if (number->trailing) {
            readAs(std::to_string(number->value));
        }
        return number->value;
    };
    return std::visit(Overloaded{
                          [&](IntSetting id) {
                              const auto number = wholeNumber();
                              if (number) {
                                  intSettings[id] = *number;
                              }
                              return number.has_value();
                          },
                          [&](FloatSetting id) {
                              const auto number = ParseFloat(value);
                              if (!number) {
                                  message = invalid + " is not a finite number";
                                  return false;
                              }
                              // In float, as the value is stored: 0.01 as a float lies
                              // just under 0.01 as a double, and must still count as 0.01.
                              if (number->value < static_cast<float>(row.minimum) ||
                                  number->value > static_cast<float>(row.maximum)) {
                                  message = outside;
                                  return false;
                              }
                              if (number->trailing) {
                                  readAs(FormatFloat(number->value));
                              }
                              floatSettings[id] = number->value;
                              return true;
                          },
                          [&](BoolSetting id) {
                              const auto number = wholeNumber();
                              if (number) {
                                  boolSettings[id] = *number != 0;
                              }
                              return number.has_value();
                          },
                      },
                      row.id);
}

std::string Settings::Serialize() const
{
    std::ostringstream out;
    for (const SettingRow* row : InFileOrder(rows)) {
        out << row->key << ' ';
        std::visit(Overloaded{
                       [&](IntSetting id) { out << intSettings.at(id); },
                       [&](FloatSetting id) { out << floatSettings.at(id); },
                       [&](BoolSetting id) { out << (boolSettings.at(id) ? 1 : 0); },
                   },
                   row->id);
        out << '\n';
    }
    return out.str();
}

namespace {

// Names of temporary files, unique within the process; the process id makes
// them unique between two games saving into one folder at once.
std::atomic<unsigned> saveCount{0};

// Follows the links from path to the entry the last one names, which need not
// exist (a dangling link names the file to create). False, with why in reason,
// when a link cannot be read or the links go round in a loop.
bool FollowLinks(const std::string& path, std::filesystem::path& target, std::string& reason)
{
    // As many as the kernel follows itself before it gives up (ELOOP).
    constexpr int mostLinks = 40;
    target = path;
    for (int followed = 0; followed <= mostLinks; ++followed) {
        struct stat entry {};
        if (lstat(target.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
            return true;
        }
        std::error_code error;
        const std::filesystem::path named = std::filesystem::read_symlink(target, error);
        if (error) {
            reason = error.message();
            return false;
        }
        target = named.is_absolute() ? named : target.parent_path() / named;
    }
    reason = std::strerror(ELOOP);
    return false;
}

// Writes content to a new file beside target, syncs it and renames it over
// target. False, with the system's reason, when any step fails; the temporary
// file is gone then and target is untouched.
bool ReplaceFile(const std::filesystem::path& target, const std::string& content, std::string& reason)
{
    struct stat previous {};
    const bool hadFile = stat(target.c_str(), &previous) == 0;
    if (hadFile && !S_ISREG(previous.st_mode)) {
        // Renaming over a device or a FIFO would replace it with a plain file.
        reason = target.string() + " is " + EntryKindName(previous.st_mode) + ", not a regular file; it is left alone";
        return false;
    }
    const std::string temporary =
        target.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(saveCount.fetch_add(1));
    // O_EXCL: an entry already there (a link planted under this name) is never written through.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    int failure = 0;
    std::size_t done = 0;
    while (failure == 0 && done < content.size()) {
        const ssize_t wrote = write(fd, content.data() + done, content.size() - done);
        if (wrote < 0 && errno != EINTR) {
            failure = errno;
        } else if (wrote == 0) {
            failure = ENOSPC;
        } else if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        }
    }
    if (failure == 0 && hadFile && fchmod(fd, previous.st_mode & 07777) != 0) {
        failure = errno;
    }
    if (failure == 0 && fsync(fd) != 0) {
        failure = errno;
    }
    if (close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        unlink(temporary.c_str());
        reason = std::strerror(failure);
        return false;
    }
    return true;
}

} // namespace

bool Settings::WriteFile(const std::string& path)
{
    // Write beside the target and rename over it: the old file stays whole
    // until the new one is complete on disk. A link is saved through, so the
    // player's link stays a link, and the file keeps the mode it had.
    std::filesystem::path target;
    std::string reason;
    if (!FollowLinks(path, target, reason) || !ReplaceFile(target, Serialize(), reason)) {
        std::cout << "ERROR; unable to write settings to file: " << path << " (" << reason << ")" << std::endl;
        return false;
    }
    return true;
}

} // namespace oru::quor
