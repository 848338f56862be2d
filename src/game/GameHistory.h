#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oru::quor::Game {

inline constexpr const char* historyFileName = "quorax-history.csv";
inline constexpr const char* historyHeader =
    "date,seed,rooms,hits,shots,targets_hit,targets,completed,time,reset,replay";

// One finished game, one line of the history file.
struct HistoryEntry {
    std::string when; // local "YYYY-MM-DD HH:MM:SS"
    std::uint32_t seed = 0;
    std::size_t rooms = 0;
    std::uint32_t hits = 0;
    std::uint32_t shots = 0;
    std::size_t targetsHit = 0;
    std::size_t targets = 0;
    bool completed = false;
    double seconds = 0.0;
    // F2 reset the counts during the game. The last column, which lines written
    // before it existed lack: they read as not reset.
    bool countersReset = false;
    // The file name of the game's replay in the replays folder; empty when it
    // has none. The last column; older lines lack it.
    std::string replay;
};

// Whether text can be a replay's file name in the history: empty, or letters,
// digits, '.', '-' and '_' ending in the replays' extension.
bool IsReplayName(std::string_view text);

// Only a completed game whose counts were never reset is a best.
bool CountsAsBest(const HistoryEntry& entry);

// The line without its line end, fields as the header names them.
std::string FormatHistoryLine(const HistoryEntry& entry);
// Null for anything but a whole, well-formed line.
std::optional<HistoryEntry> ParseHistoryLine(std::string_view line);

struct HistoryRead {
    std::vector<HistoryEntry> entries;
    // One "WARNING: ..." text per line that was skipped.
    std::vector<std::string> warnings;
};
// A missing file is an empty history. The header line is skipped; a damaged line
// (cut short by a crash or a full disk) is skipped with a warning. Anything but
// a regular file of at most 16 MiB is not read: an empty history and a warning.
HistoryRead ReadHistory(const std::string& path);

// Appends the entry as one whole line with a single write, the header first when
// the file is new; a last line cut short is first closed as damaged, so the new
// line stays whole and the cut one never reads as a game. The file is locked
// meanwhile, so games appending at once keep one header and every line. Only a
// regular file is written. False, with why in error, when it failed.
bool AppendHistory(const std::string& path, const HistoryEntry& entry, std::string& error);

// The shortest time of a game on this seed that counts as a best.
std::optional<double> BestCompletedTime(const std::vector<HistoryEntry>& entries, std::uint32_t seed);

// Now in local time, as the history writes it.
std::string HistoryTimestamp();

} // namespace oru::quor::Game
