#include "config/SettingsTable.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The real game on files a player (or an accident) put in the place of its
// own: folders, FIFOs, links to devices, files far too large, links to nothing.
// Each case has a time limit of its own: whatever the file, the game answers
// with one clear message, ends as it should and leaves the player's files as
// they were.

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Testing;

// The kind of entry a path names, following links (0: nothing there).
mode_t KindOf(const fs::path& path)
{
    struct stat entry {};
    return stat(path.c_str(), &entry) == 0 ? entry.st_mode & S_IFMT : 0;
}

// A link to a character device of the null device's kind, made in the case's
// own folder so a failure can never replace the system's. False where no node
// can be made.
bool MakeDeviceLink(const fs::path& folder, const std::string& name)
{
    fs::create_directory(folder / "dev");
    if (mknod((folder / "dev/nul").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        return false;
    }
    fs::create_symlink(folder / "dev/nul", folder / name);
    return true;
}

enum class How {
    History, // `quorax --history` without a display
    Game,    // a game started and ended with Escape
    NoDisplay,
};

struct Crafted {
    std::string name;
    How how;
    // Crafts the files in the case's folder; false: this machine cannot (the case is skipped).
    std::function<bool(const fs::path& folder)> craft;
    // Lines of standard output, in order, each starting with this text.
    std::vector<std::string> messages;
    int exitCode;
    int seconds;
    // The player's files afterwards.
    std::function<void(const fs::path& folder)> check;
};

void PrintTo(const Crafted& row, std::ostream* out)
{
    *out << row.name;
}

const std::string historyFile = "quorax-history.csv";

// A game's settings file after a normal end: every setting, one line each.
void ExpectWholeSettings(const fs::path& file)
{
    const std::string saved = ReadFile(file);
    EXPECT_EQ(Occurrences(saved, "\n"), static_cast<int>(oru::quor::settingRows.size())) << saved;
}

const std::vector<Crafted> craftedFiles{
    {"HistoryIsAFolder",
     How::History,
     [](const fs::path& f) {
         fs::create_directories(f / historyFile / "kept");
         return true;
     },
     {"WARNING: could not read quorax-history.csv: it is a directory, not a regular file", "No finished games yet"},
     0,
     20,
     [](const fs::path& f) { EXPECT_TRUE(fs::is_directory(f / historyFile / "kept")); }},
    {"HistoryIsAFifo",
     How::History,
     [](const fs::path& f) { return mkfifo((f / historyFile).c_str(), 0644) == 0; },
     {"WARNING: could not read quorax-history.csv: it is a FIFO, not a regular file", "No finished games yet"},
     0,
     20,
     [](const fs::path& f) { EXPECT_EQ(KindOf(f / historyFile), S_IFIFO); }},
    {"HistoryLinksToEndlessZeroes",
     How::History,
     [](const fs::path& f) {
         fs::create_symlink("/dev/zero", f / historyFile);
         return true;
     },
     {"WARNING: could not read quorax-history.csv: it is a device, not a regular file", "No finished games yet"},
     0,
     20,
     [](const fs::path& f) { EXPECT_EQ(fs::read_symlink(f / historyFile), "/dev/zero"); }},
    {"HistoryOfTwoGigabytes",
     How::History,
     [](const fs::path& f) {
         WriteFile(f / historyFile, "date,seed,rooms,hits,shots,targets_hit,targets,completed,time\n");
         fs::resize_file(f / historyFile, 2ull << 30); // sparse
         return true;
     },
     {"WARNING: could not read quorax-history.csv: larger than 16 MiB", "No finished games yet"},
     0,
     20,
     [](const fs::path& f) { EXPECT_EQ(fs::file_size(f / historyFile), 2ull << 30); }},
    {"HistoryOfDamagedLinesOnly",
     How::History,
     [](const fs::path& f) {
         std::string lines = "date,seed,rooms,hits,shots,targets_hit,targets,completed,time,reset,replay\n";
         for (int i = 0; i < 300; ++i) {
             lines += "2026-13-02 03:04:05,42,11,7,9,6,6,1,1.0,0,\n"; // month 13
         }
         WriteFile(f / historyFile, lines);
         return true;
     },
     {"WARNING: skipped damaged line 2 of quorax-history.csv", "WARNING: skipped damaged line 51 of",
      "WARNING: 250 more damaged lines skipped", "No finished games yet"},
     0,
     20,
     [](const fs::path& f) {
         // Fifty lines, then one counting the rest: a page, not a line a game.
         EXPECT_LT(Occurrences(ReadFile(f / "stdout.txt"), "\n"), 60) << ReadFile(f / "stdout.txt");
     }},
    {"SettingsIsAFifo",
     How::Game,
     [](const fs::path& f) { return mkfifo((f / "settings.cfg").c_str(), 0644) == 0; },
     {"ERROR: could not open settings file: settings.cfg (it is a FIFO, not a regular file)",
      "ERROR: unable to read settings due to previous error",
      "ERROR; unable to write settings to file: settings.cfg (settings.cfg is a FIFO, not a regular file; it is left "
      "alone)"},
     0,
     180,
     [](const fs::path& f) { EXPECT_EQ(KindOf(f / "settings.cfg"), S_IFIFO); }},
    {"SettingsLinksToADevice",
     How::Game,
     [](const fs::path& f) { return MakeDeviceLink(f, "settings.cfg"); },
     {"ERROR: could not open settings file: settings.cfg (it is a device, not a regular file)",
      "ERROR: unable to read settings due to previous error",
      "ERROR; unable to write settings to file: settings.cfg ("},
     0,
     180,
     [](const fs::path& f) {
         EXPECT_EQ(KindOf(f / "dev/nul"), S_IFCHR) << "the device was replaced";
         EXPECT_TRUE(fs::is_symlink(f / "settings.cfg"));
     }},
    {"SettingsLinkToNothingYet",
     How::Game,
     [](const fs::path& f) {
         fs::create_directory(f / "mine");
         fs::create_symlink("mine/quorax.cfg", f / "settings.cfg");
         return true;
     },
     {"WARNING: could not read default settings file settings.cfg. Using default values"},
     0,
     180,
     [](const fs::path& f) {
         EXPECT_TRUE(fs::is_symlink(f / "settings.cfg")) << "the link was replaced by a file";
         ExpectWholeSettings(f / "mine/quorax.cfg");
     }},
    {"NoDisplay",
     How::NoDisplay,
     [](const fs::path& f) {
         WriteFile(f / "settings.cfg", "scr_width 640\n");
         return true;
     },
     {"ERROR: GLFW init not succesfull", "ERROR: no display: DISPLAY and WAYLAND_DISPLAY are not set. To play "
                                         "without one, ./run.sh plays a scripted round"},
     1,
     30,
     [](const fs::path& f) { EXPECT_EQ(ReadFile(f / "settings.cfg"), "scr_width 640\n"); }},
};

class CraftedFiles : public GameProcess, public ::testing::WithParamInterface<Crafted> {};

TEST_P(CraftedFiles, OneClearMessageNoHangAndTheFilesKept)
{
    const Crafted& row = GetParam();
    if (!row.craft(folder)) {
        GTEST_SKIP() << "this machine cannot craft the files of " << row.name;
    }
    const std::string limit = "timeout -s KILL " + std::to_string(row.seconds);
    int exitCode = -1;
    if (row.how == How::Game) {
        exitCode = Run(true, "", limit);
    } else {
        const std::string command = "cd '" + folder.string() + "' && " + limit +
                                    " env -u DISPLAY -u WAYLAND_DISPLAY ./quorax" +
                                    (row.how == How::History ? " --history" : "") + " > stdout.txt 2>&1";
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string out = ReadFile(folder / "stdout.txt");
    ASSERT_NE(exitCode, 137) << "still running after the case's " << row.seconds << " s:\n" << out;
    EXPECT_EQ(exitCode, row.exitCode) << out;

    std::size_t at = 0;
    for (const std::string& message : row.messages) {
        const auto found = out.find(message, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << message << "\n" << out;
        EXPECT_TRUE(found == 0 || out[found - 1] == '\n') << "not at the start of a line: " << message;
        EXPECT_EQ(Occurrences(out, message), 1) << message << "\n" << out;
        at = found + message.size();
    }
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("terminate called"), std::string::npos) << out;
    row.check(folder);
}

INSTANTIATE_TEST_SUITE_P(Player, CraftedFiles, ::testing::ValuesIn(craftedFiles),
                         [](const ::testing::TestParamInfo<Crafted>& param) { return param.param.name; });

} // namespace
