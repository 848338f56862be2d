// A game played in the real window with xdotool is recorded when it ends; the
// recording, checked without a display and watched in the window, comes out as
// the game did.

#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

using namespace oru::quor::Testing;

// The last line of text that begins with "Hit Ration: ".
std::string LastReportLine(const std::string& text)
{
    const std::vector<std::string> lines = Captures(text, "(?:^|\\n)(Hit Ration: [^\\n]*)");
    return lines.empty() ? std::string() : lines.back();
}

TEST_F(GameProcess, AGamePlayedIsRecordedCheckedAndWatchedToTheSameReport)
{
    // Through the start room's door and its start plane, two shots, then F3.
    const std::string actions = R"sh(
xdotool windowfocus "$wid" mousemove_relative -- 3 0
sleep 0.5
xdotool windowfocus "$wid" keydown w
waitfor stdout.txt "^Here you go!" 1
sleep 0.5
xdotool windowfocus "$wid" keyup w
xdotool windowfocus "$wid" mousemove_relative -- 40 -10
xdotool windowfocus "$wid" click 1
waitfor quorax.log " Ray Cast$" 1
xdotool windowfocus "$wid" mousemove_relative -- -80 5
xdotool windowfocus "$wid" click 1
waitfor quorax.log " Ray Cast$" 2
sleep 0.5
xdotool windowfocus "$wid" key F3
waitfor stdout.txt "^Game Stats " 1
)sh";
    ASSERT_EQ(Run(true, actions, "", 10), 0) << ReadFile(folder / "stdout.txt");
    const std::string played = ReadFile(folder / "stdout.txt");
    const std::vector<std::string> stats = Captures(played, "\\nGame Stats Hit Ration: (\\d+/\\d+) ");
    ASSERT_EQ(stats.size(), 1u) << played;

    // One replay, of the game that started, written when the game ended.
    std::vector<std::filesystem::path> replays;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "replays")) {
        replays.push_back(entry.path());
    }
    ASSERT_EQ(replays.size(), 1u);
    const std::string name = replays.front().filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex("\\d{8}-\\d{6}-seed\\d+\\.qxreplay"))) << name;
    EXPECT_NE(ReadFile(folder / "quorax.log").find(" Replay written: replays/" + name + "\n"), std::string::npos);

    // Checked without a display.
    const std::string check =
        "cd '" + folder.string() +
        "' && env -u DISPLAY ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ./quorax --check-replay 'replays/" +
        name + "' > check.txt 2>&1";
    const int checked = std::system(check.c_str());
    ASSERT_TRUE(WIFEXITED(checked));
    EXPECT_EQ(WEXITSTATUS(checked), 0) << ReadFile(folder / "check.txt");
    const std::string checkReport = LastReportLine(ReadFile(folder / "check.txt"));
    ASSERT_FALSE(checkReport.empty()) << ReadFile(folder / "check.txt");
    // The counts F3 printed are the recorded game's: nothing was shot after it.
    EXPECT_EQ(checkReport.rfind("Hit Ration: " + stats.front() + " ", 0), 0u) << checkReport;

    // Watched in the window: it plays at the game's pace and ends by itself.
    const std::string watch =
        "cd '" + folder.string() +
        "' && timeout 120 env ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ./quorax --replay 'replays/" + name +
        "' > watch.txt 2>&1";
    const int watched = std::system(watch.c_str());
    ASSERT_TRUE(WIFEXITED(watched));
    EXPECT_EQ(WEXITSTATUS(watched), 0) << ReadFile(folder / "watch.txt");
    EXPECT_EQ(LastReportLine(ReadFile(folder / "watch.txt")), checkReport) << ReadFile(folder / "watch.txt");
    // Watching is no game of the player's: the history and the replays stay as they were.
    EXPECT_FALSE(std::filesystem::exists(folder / "quorax-history.csv"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder / "replays")) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

} // namespace
