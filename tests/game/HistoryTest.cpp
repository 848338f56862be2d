#include "game/GameHistory.h"
#include "game/HistoryBook.h"
#include "game/HistoryReport.h"

#include "support/TestSupport.h"
#include "support/WithinSeconds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Game;
using oru::quor::Testing::MakeTestFolder;
using oru::quor::Testing::ReadFile;
using oru::quor::Testing::WithinSeconds;
using oru::quor::Testing::WriteFile;

HistoryEntry Game(std::uint32_t seed, bool completed, double seconds)
{
    HistoryEntry entry;
    entry.when = "2026-01-02 03:04:05";
    entry.seed = seed;
    entry.rooms = 11;
    entry.hits = 7;
    entry.shots = 9;
    entry.targetsHit = completed ? 6 : 4;
    entry.targets = 6;
    entry.completed = completed;
    entry.seconds = seconds;
    return entry;
}

const std::string header = std::string(historyHeader) + "\n";

class History : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder =
            MakeTestFolder(fs::temp_directory_path(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
        path = (folder / historyFileName).string();
    }
    void TearDown() override { fs::remove_all(folder); }

    void Append(const HistoryEntry& entry)
    {
        std::string error;
        ASSERT_TRUE(AppendHistory(path, entry, error)) << error;
    }

    fs::path folder;
    std::string path;
};

TEST_F(History, AppendedGamesReadBackInOrderAfterOneHeader)
{
    EXPECT_TRUE(ReadHistory(path).entries.empty());
    Append(Game(42, true, 31.25));
    Append(Game(7, false, 12.5));
    EXPECT_EQ(ReadFile(path), header + "2026-01-02 03:04:05,42,11,7,9,6,6,1,31.250000,0,\n" +
                                  "2026-01-02 03:04:05,7,11,7,9,4,6,0,12.500000,0,\n");
    const HistoryRead read = ReadHistory(path);
    EXPECT_TRUE(read.warnings.empty());
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].seed, 42u);
    EXPECT_TRUE(read.entries[0].completed);
    EXPECT_DOUBLE_EQ(read.entries[0].seconds, 31.25);
    EXPECT_EQ(read.entries[1].targetsHit, 4u);
    EXPECT_FALSE(read.entries[1].completed);
}

TEST_F(History, ACutLastLineIsSkippedWithAWarningAndTheNextGameStaysWhole)
{
    Append(Game(42, true, 31.25));
    // A crash while writing: the line stops in the middle of its time.
    WriteFile(path, ReadFile(path) + "2026-01-02 03:04:05,42,11,7,9,6,6,1,20.5");
    HistoryRead read = ReadHistory(path);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.warnings, std::vector<std::string>{"WARNING: skipped damaged line 3 of " + path});

    // The cut time reads as 20.5, better than any real game: it must not count.
    Append(Game(42, true, 25.0));
    read = ReadHistory(path);
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_DOUBLE_EQ(read.entries[1].seconds, 25.0);
    EXPECT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(BestCompletedTime(read.entries, 42), 25.0);
}

TEST_F(History, TheGameSaysAtStartWhatItSkippedAndOnlyAFewLinesOfIt)
{
    Append(Game(42, true, 31.25));
    std::string text = ReadFile(path);
    for (int i = 0; i < 8; ++i) {
        text += "damaged\n";
    }
    WriteFile(path, text);
    oru::quor::Game::HistoryBook book(path);
    testing::internal::CaptureStdout();
    book.Load();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("WARNING: skipped damaged line 3 of " + path + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("WARNING: skipped damaged line 7 of " + path + "\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("line 8 of"), std::string::npos) << out;
    EXPECT_NE(out.find("WARNING: 3 more history warnings"), std::string::npos) << out;
}

TEST_F(History, DamagedLinesAreRefused)
{
    for (const char* line : {
             "",
             "2026-01-02 03:04:05,42,11,7,9,6,6,1",                       // a field missing
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,0,9",               // one too many
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,2",                 // reset is 0 or 1
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,",                  // reset cut
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,cut",               // a cut line, closed by the next game
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,0,cut",             // cut after the reset, closed
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,0,2026121,cut",     // cut in the replay's name
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,0,../x.qxreplay",   // a replay outside the folder
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,0,.qxreplay",       // no name
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,0,x.qxreplay.part", // a replay being written
             "2026-01-02 03:04,42,11,7,9,6,6,1,1.0",                      // date cut
             "2026-01-02 03:04:05,-1,11,7,9,6,6,1,1.0",                   // negative seed
             "2026-01-02 03:04:05,42,11,7,9,6,6,2,1.0",                   // completed is 0 or 1
             "2026-01-02 03:04:05,42,11,7,9,7,6,1,1.0",                   // more targets hit than there are
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,nan",                   // no time
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,-3.0",                  // time before the start
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,-0.0",                  // no time, a best none could beat
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,0",                     // no time
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,4.9e-324",              // shows as 0.000 s
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1e308",                 // 309 digits in the table
             "2026-01-02 03:04:05,42,11,4000000000,0,6,6,1,1.0",          // hits that were never shots
             "2026-13-02 03:04:05,42,11,7,9,6,6,1,1.0",                   // month 13
             "2026-02-29 03:04:05,42,11,7,9,6,6,1,1.0",                   // no leap year
             "2026-04-31 03:04:05,42,11,7,9,6,6,1,1.0",                   // April has 30 days
             "2026-01-00 03:04:05,42,11,7,9,6,6,1,1.0",                   // day 0
             "2026-01-02 24:04:05,42,11,7,9,6,6,1,1.0",                   // hour 24
             "2026-01-02 03:60:05,42,11,7,9,6,6,1,1.0",                   // minute 60
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0x",                  // trailing bytes
             "\x01\xff garbage",
         }) {
        EXPECT_FALSE(ParseHistoryLine(line).has_value()) << line;
    }
    EXPECT_TRUE(ParseHistoryLine("2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0\r").has_value());
    // The edges that are real: a leap day, a leap second, a game of a millisecond.
    EXPECT_TRUE(ParseHistoryLine("2024-02-29 23:59:60,42,11,0,0,0,6,0,0.001").has_value());
}

// The replay's file name is the last column, empty for a game without one; the
// report lists it.
TEST_F(History, TheReplayColumnNamesTheGamesReplay)
{
    HistoryEntry withReplay = Game(42, true, 20.0);
    withReplay.replay = "20261218-112005-seed42.qxreplay";
    Append(withReplay);
    Append(Game(42, true, 25.0));
    const HistoryRead read = ReadHistory(path);
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].replay, "20261218-112005-seed42.qxreplay");
    EXPECT_EQ(read.entries[1].replay, "");
    const std::string report = FormatHistoryReport(read.entries);
    EXPECT_NE(report.find("20.000  20261218-112005-seed42.qxreplay\n"), std::string::npos) << report;
    EXPECT_NE(report.find("25.000  -\n"), std::string::npos) << report;
}

// A game in which F2 reset the counts after the start is marked in the last
// column and never counts as a best; lines an older game wrote, without that
// column and under the older header, read as before and as not reset.
TEST_F(History, AResetGameIsMarkedAndNoBestAndOlderLinesReadAsBefore)
{
    const std::string older = "date,seed,rooms,hits,shots,targets_hit,targets,completed,time\n"
                              "2026-01-02 03:04:05,42,11,7,9,6,6,1,30.000000\n";
    WriteFile(path, older);
    HistoryEntry reset = Game(42, true, 20.0);
    reset.countersReset = true;
    Append(reset);
    Append(Game(42, true, 25.0));
    EXPECT_EQ(ReadFile(path), older + "2026-01-02 03:04:05,42,11,7,9,6,6,1,20.000000,1,\n" +
                                  "2026-01-02 03:04:05,42,11,7,9,6,6,1,25.000000,0,\n");

    const HistoryRead read = ReadHistory(path);
    EXPECT_TRUE(read.warnings.empty());
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_TRUE(read.entries[0].completed);
    EXPECT_FALSE(read.entries[0].countersReset);
    EXPECT_DOUBLE_EQ(read.entries[0].seconds, 30.0);
    EXPECT_TRUE(read.entries[1].countersReset);
    EXPECT_FALSE(read.entries[2].countersReset);
    // The reset game is the fastest, and no best.
    EXPECT_EQ(BestCompletedTime(read.entries, 42), 25.0);

    const std::string report = FormatHistoryReport(read.entries);
    EXPECT_NE(report.find("        yes      30.000  -\n"), std::string::npos) << report;
    EXPECT_NE(report.find("        yes      20.000  -  F2 reset\n"), std::string::npos) << report;
    EXPECT_NE(report.find("F2 reset: the counts were reset during the game, which is not a best.\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("  seed         42      25.000 s\n"), std::string::npos) << report;
    EXPECT_EQ(FormatHistoryReport({Game(42, true, 30.0)}).find("F2 reset"), std::string::npos);

    // What the game itself reads at start: the same bests.
    HistoryBook book(path);
    book.Load();
    GameSnapshot faster;
    faster.completed = true;
    faster.countersReset = true;
    faster.seconds = 10.0;
    const FinishRecord record = book.Record(faster, 42, 11);
    EXPECT_EQ(record.previousBest, 25.0);
    EXPECT_FALSE(record.newBest);
    faster.countersReset = false;
    EXPECT_EQ(book.Record(faster, 42, 11).previousBest, 25.0) << "the reset game became the best";
}

// Entries that are no history file: reading gives no games and one warning at
// once, appending fails at once with the reason, and the entry stays what it was.
struct ForeignHistory {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::string reason;
};

void PrintTo(const ForeignHistory& entry, std::ostream* out)
{
    *out << entry.name;
}

class HistoryForeignEntries : public History, public ::testing::WithParamInterface<ForeignHistory> {};

mode_t KindOf(const std::string& path)
{
    struct stat entry {};
    return stat(path.c_str(), &entry) == 0 ? entry.st_mode & S_IFMT : 0;
}

TEST_P(HistoryForeignEntries, NeitherReadNorWrittenAndNoHang)
{
    const ForeignHistory& entry = GetParam();
    entry.make(path);
    const mode_t kind = KindOf(path);
    WithinSeconds(20, [&] {
        const HistoryRead read = ReadHistory(path);
        const std::vector<std::string> warning{"WARNING: could not read " + path + ": " + entry.reason};
        std::string error;
        const bool appended = AppendHistory(path, Game(42, true, 30.0), error);
        if (read.warnings != warning || error != entry.reason) {
            std::fprintf(stderr, "warnings: %s\nappend error: %s\n",
                         read.warnings.empty() ? "none" : read.warnings[0].c_str(), error.c_str());
        }
        return read.entries.empty() && read.warnings == warning && !appended && error == entry.reason;
    });
    EXPECT_EQ(KindOf(path), kind);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HistoryForeignEntries,
    ::testing::Values(ForeignHistory{"Directory", [](const std::string& path) { fs::create_directory(path); },
                                     "it is a directory, not a regular file"},
                      ForeignHistory{"Fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
                                     "it is a FIFO, not a regular file"},
                      ForeignHistory{"LinkToZeroes",
                                     [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
                                     "it is a device, not a regular file"},
                      ForeignHistory{"LinkToAFullDevice",
                                     [](const std::string& path) { fs::create_symlink("/dev/full", path); },
                                     "it is a device, not a regular file"}),
    [](const ::testing::TestParamInfo<ForeignHistory>& entry) { return entry.param.name; });

// A history beyond the size limit is not read (no hang, no gigabytes in
// memory), but a finished game is still appended to it.
TEST_F(History, HugeHistoryIsNotReadButStillAppendedTo)
{
    Append(Game(42, true, 30.0));
    fs::resize_file(path, 2ull << 30); // sparse: no disk taken
    WithinSeconds(20, [&] {
        const HistoryRead read = ReadHistory(path);
        return read.entries.empty() &&
               read.warnings == std::vector<std::string>{"WARNING: could not read " + path +
                                                         ": larger than 16 MiB, the most this file may hold"};
    });
    Append(Game(7, true, 20.0));
    EXPECT_GT(fs::file_size(path), 2ull << 30);
}

// Games ending at once in several processes: one header, every game whole,
// and no line closed as cut, also when they create the file together.
TEST_F(History, GamesAppendingAtOnceKeepOneHeaderAndEveryLine)
{
    constexpr int processes = 4;
    const auto appendAtOnce = [&](int gamesEach) {
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                bool all = true;
                for (int game = 0; game < gamesEach; ++game) {
                    std::string error;
                    all = AppendHistory(path, Game(static_cast<std::uint32_t>(p), true, 10.0 + game), error) && all;
                }
                _exit(all ? 0 : 1);
            }
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an append failed";
        }
    };
    // Creating the file together, many times over.
    for (int trial = 0; trial < 40; ++trial) {
        fs::remove(path);
        appendAtOnce(1);
        const std::string content = ReadFile(path);
        ASSERT_EQ(content.find(historyHeader), 0u) << content;
        ASSERT_EQ(content.find(historyHeader, 1), std::string::npos) << "two headers in trial " << trial << "\n"
                                                                     << content;
    }
    fs::remove(path);
    appendAtOnce(500);
    const HistoryRead read = ReadHistory(path);
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.size()
                                       << " warnings, the first: " << (read.warnings.empty() ? "" : read.warnings[0]);
    EXPECT_EQ(read.entries.size(), processes * 500u);
    EXPECT_EQ(ReadFile(path).find(",cut"), std::string::npos);
}

TEST(HistoryBest, OnlyCompletedGamesOfTheSeedCount)
{
    const std::vector<HistoryEntry> games{Game(42, true, 30.0), Game(42, false, 10.0), Game(7, true, 5.0),
                                          Game(42, true, 28.5)};
    EXPECT_EQ(BestCompletedTime(games, 42), 28.5);
    EXPECT_EQ(BestCompletedTime(games, 7), 5.0);
    EXPECT_FALSE(BestCompletedTime(games, 8).has_value());
}

TEST(HistoryReport, TableOfGamesThenTheBestPerSeed)
{
    const std::string report =
        FormatHistoryReport({Game(42, true, 30.0), Game(42, false, 10.0), Game(7, true, 5.0), Game(42, true, 28.5)});
    EXPECT_NE(report.find("Seed"), std::string::npos);
    EXPECT_NE(report.find("2026-01-02 03:04:05          42     11     7      9      6/6        yes      30.000"),
              std::string::npos)
        << report;
    const auto best = report.find("Best completed time per seed:");
    ASSERT_NE(best, std::string::npos);
    // Seeds in ascending order, one line each, with their best time only.
    EXPECT_NE(report.find("seed          7       5.000 s\n  seed         42      28.500 s\n", best), std::string::npos)
        << report;
    EXPECT_EQ(report.find("30.000 s"), std::string::npos);

    EXPECT_NE(FormatHistoryReport({Game(3, false, 9.0)}).find("none yet"), std::string::npos);
}

// The built game, run with --history in a folder of its own and no display.
std::string RunHistoryCommand(const fs::path& folder, int& exitCode)
{
    const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                QUORAX_BINARY_DIR + "/quorax' --history 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST_F(History, HistoryCommandPrintsTheTableWithoutADisplay)
{
    int exitCode = -1;
    EXPECT_EQ(RunHistoryCommand(folder, exitCode), "No finished games yet (quorax-history.csv is empty or missing).\n");
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(fs::exists(folder / "settings.cfg"));

    Append(Game(42, false, 40.0));
    Append(Game(42, true, 33.5));
    WriteFile(path, ReadFile(path) + "2026-01-02 03:04");
    const std::string output = RunHistoryCommand(folder, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output.rfind("WARNING: skipped damaged line 4 of quorax-history.csv\n", 0), 0u) << output;
    EXPECT_NE(output.find("      no      40.000"), std::string::npos) << output;
    EXPECT_NE(output.find("seed         42      33.500 s"), std::string::npos) << output;
}

} // namespace
