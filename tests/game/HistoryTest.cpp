#include "game/GameHistory.h"
#include "game/HistoryReport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Game;
using oru::quor::Testing::MakeTestFolder;
using oru::quor::Testing::ReadFile;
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
    EXPECT_EQ(ReadFile(path), header + "2026-01-02 03:04:05,42,11,7,9,6,6,1,31.250000\n" +
                                  "2026-01-02 03:04:05,7,11,7,9,4,6,0,12.500000\n");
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

TEST_F(History, DamagedLinesAreRefused)
{
    for (const char* line : {
             "",
             "2026-01-02 03:04:05,42,11,7,9,6,6,1",       // a field missing
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0,9", // one too many
             "2026-01-02 03:04,42,11,7,9,6,6,1,1.0",      // date cut
             "2026-01-02 03:04:05,-1,11,7,9,6,6,1,1.0",   // negative seed
             "2026-01-02 03:04:05,42,11,7,9,6,6,2,1.0",   // completed is 0 or 1
             "2026-01-02 03:04:05,42,11,7,9,7,6,1,1.0",   // more targets hit than there are
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,nan",   // no time
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,-3.0",  // time before the start
             "2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0x",  // trailing bytes
             "\x01\xff garbage",
         }) {
        EXPECT_FALSE(ParseHistoryLine(line).has_value()) << line;
    }
    EXPECT_TRUE(ParseHistoryLine("2026-01-02 03:04:05,42,11,7,9,6,6,1,1.0\r").has_value());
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
