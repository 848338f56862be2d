// libFuzzer target: any bytes as a history file. The reader must never crash,
// hang or report a sanitizer error; every game it accepts must make sense
// (a finite, non-negative time, no more targets hit than there are, a replay
// name that stays in the replays folder) and must read back the same from the
// line the game would write for it.

#include "game/GameHistory.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "history fuzzer: %s\n", what);
    std::abort();
}

bool Same(const oru::quor::Game::HistoryEntry& a, const oru::quor::Game::HistoryEntry& b)
{
    char one[64];
    char two[64];
    std::snprintf(one, sizeof one, "%.6f", a.seconds);
    std::snprintf(two, sizeof two, "%.6f", b.seconds);
    return a.when == b.when && a.seed == b.seed && a.rooms == b.rooms && a.hits == b.hits && a.shots == b.shots &&
           a.targetsHit == b.targetsHit && a.targets == b.targets && a.completed == b.completed &&
           a.countersReset == b.countersReset && a.replay == b.replay && std::string(one) == two;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace oru::quor::Game;
    static const std::string path = "history-fuzz-" + std::to_string(getpid()) + ".csv";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const HistoryRead read = ReadHistory(path);
    for (const HistoryEntry& entry : read.entries) {
        if (!std::isfinite(entry.seconds) || entry.seconds < 0.0 || entry.targetsHit > entry.targets ||
            !IsReplayName(entry.replay) || entry.replay.find('/') != std::string::npos) {
            Fail("accepted a game that makes no sense");
        }
        const std::optional<HistoryEntry> again = ParseHistoryLine(FormatHistoryLine(entry));
        if (!again || !Same(*again, entry)) {
            Fail("a game does not read back from the line written for it");
        }
    }
    return 0;
}
