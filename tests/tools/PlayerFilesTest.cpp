/*
 * Checks where the player's settings, history and log go, how those folders are made, and where
 * the assets are found. The folder rules are tested as pure functions of a fake environment and an
 * account home, without touching the disk. The tests that make folders or look for assets share a
 * fixture that gives each one an empty temporary root and deletes it afterwards.
 */
#include "tools/AssetPath.h"
#include "tools/PlayerFiles.h"

#include "quorax/BuildInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using oru::quor::PlayerFolders;

struct XdgCase {
    const char* what;
    std::map<std::string, std::string> environment;
    // Used when HOME is unset, empty or relative; an absolute HOME wins, as in the first case,
    // where /home/other never appears in the result.
    std::string accountHome;
    // Empty settings: no folders at all.
    PlayerFolders expected;
};

TEST(PlayerFiles, XdgFoldersFollowTheBaseDirectoryRules)
{
    // The XDG variables alone are not enough: the last case sets all three to absolute paths and
    // still expects no folders, because neither HOME nor the account gives a home.
    const std::vector<XdgCase> cases{
        {"defaults under HOME",
         {{"HOME", "/home/ann"}},
         "/home/other",
         {"/home/ann/.config/quorax", "/home/ann/.local/share/quorax", "/home/ann/.local/state/quorax"}},
        {"each variable moves its own folder; a trailing slash changes nothing",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data/"}, {"XDG_STATE_HOME", "/st"}},
         "",
         {"/cfg/quorax", "/data/quorax", "/st/quorax"}},
        {"relative and empty values are ignored",
         {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "relative/cfg"}, {"XDG_DATA_HOME", ""}},
         "",
         {"/home/ann/.config/quorax", "/home/ann/.local/share/quorax", "/home/ann/.local/state/quorax"}},
        {"no HOME: the account's home",
         {{"XDG_STATE_HOME", "/var/st"}},
         "/srv/player",
         {"/srv/player/.config/quorax", "/srv/player/.local/share/quorax", "/var/st/quorax"}},
        {"a relative HOME counts as none, as relative XDG values do",
         {{"HOME", "games/ann"}},
         "/acct",
         {"/acct/.config/quorax", "/acct/.local/share/quorax", "/acct/.local/state/quorax"}},
        {"a relative HOME and no account home: no home",
         {{"HOME", "."}},
         "",
         {}},
        {"empty HOME counts as none",
         {{"HOME", ""}},
         "/acct",
         {"/acct/.config/quorax", "/acct/.local/share/quorax", "/acct/.local/state/quorax"}},
        {"no home anywhere, even with every XDG variable",
         {{"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}},
         "",
         {}},
    };
    for (const XdgCase& c : cases) {
        // Answers as getenv does: null for a variable that is not set, but a pointer to an empty
        // string for one set to nothing, so the two cases stay distinct. The pointers refer to
        // strings in the case's own map, which outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        const auto folders = oru::quor::XdgPlayerFolders(lookup, c.accountHome);
        // Cases without a home leave expected at its default, so an empty settings folder stands
        // for "no result". The continue keeps the checks below from reading an empty optional.
        if (c.expected.settings.empty()) {
            EXPECT_FALSE(folders.has_value()) << c.what;
            continue;
        }
        // An assertion rather than an expectation, since the next lines dereference folders; a
        // failure here ends the whole test and skips the remaining cases.
        ASSERT_TRUE(folders.has_value()) << c.what;
        EXPECT_EQ(folders->settings, c.expected.settings) << c.what;
        EXPECT_EQ(folders->history, c.expected.history) << c.what;
        EXPECT_EQ(folders->log, c.expected.log) << c.what;
        EXPECT_FALSE(folders->InWorkingDirectory()) << c.what;
    }
}

TEST(PlayerFiles, FileNamesStayBareInTheWorkingDirectory)
{
    // An empty folder must add no slash: "/settings.cfg" would point at the root of the file
    // system.
    EXPECT_EQ(oru::quor::PlayerFile("", "settings.cfg"), "settings.cfg");
    EXPECT_EQ(oru::quor::PlayerFile("/home/ann/.config/quorax", "settings.cfg"),
              "/home/ann/.config/quorax/settings.cfg");
    // Default folders are all empty strings, which is how the working directory is expressed.
    EXPECT_TRUE(PlayerFolders{}.InWorkingDirectory());
}

class PlayerFolderMaking : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folders.
        // An id can come round again, so anything left under the same name is removed first.
        root = fs::temp_directory_path() / ("quorax-player-folders-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(PlayerFolderMaking, MissingFoldersAreMadeWithTheirParentsAndExistingOnesKept)
{
    fs::create_directories(root / "config/quorax");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // folders are made.
    std::ofstream(root / "config/quorax/settings.cfg") << "hud 0\n";
    // Three situations in one call: settings already exists with a file in it, history lacks
    // several levels of parents, and log lacks its parent too.
    const PlayerFolders folders{(root / "config/quorax").string(), (root / "a/b/share/quorax").string(),
                                (root / "c/state/quorax").string()};
    std::string error;
    ASSERT_TRUE(oru::quor::MakePlayerFolders(folders, error)) << error;
    EXPECT_TRUE(fs::is_directory(folders.history));
    EXPECT_TRUE(fs::is_directory(folders.log));
    EXPECT_TRUE(fs::exists(root / "config/quorax/settings.cfg"));
    // A second run finds them all.
    EXPECT_TRUE(oru::quor::MakePlayerFolders(folders, error)) << error;
}

TEST_F(PlayerFolderMaking, AFileInTheWayIsReportedByName)
{
    // A plain file takes the name that the log folder needs as its parent, so that folder cannot
    // be created, while the other two can.
    std::ofstream(root / "state") << "not a folder";
    const PlayerFolders folders{(root / "config/quorax").string(), (root / "share/quorax").string(),
                                (root / "state/quorax").string()};
    std::string error;
    EXPECT_FALSE(oru::quor::MakePlayerFolders(folders, error));
    // The message must hold the full path of the folder that failed, not just the system's reason.
    EXPECT_NE(error.find(folders.log), std::string::npos) << error;
}

TEST_F(PlayerFolderMaking, TheWorkingDirectoryNeedsNoFolder)
{
    // The working directory belongs to the whole process, so it is put back at the end, before
    // TearDown deletes root. The checks between are expectations, which do not return early and so
    // cannot skip that step.
    const fs::path before = fs::current_path();
    fs::current_path(root);
    std::string error;
    EXPECT_TRUE(oru::quor::MakePlayerFolders(PlayerFolders{}, error)) << error;
    // Root is the working directory here and started empty, so any folder made by mistake would
    // show up in it.
    EXPECT_TRUE(fs::is_empty(root));
    fs::current_path(before);
}

// Beside the executable first (a build), then the installed place the install
// layout gives, then the build's place again so messages name it.
TEST_F(PlayerFolderMaking, AssetsAreFoundBesideTheExecutableThenWhereTheyAreInstalled)
{
    const fs::path bin = root / "usr/games";
    // The build gives the installed place relative to the executable's folder. Normalizing folds
    // any ".." steps away, so the path can be compared as text with the result of AssetFolder.
    const fs::path installed = (bin / oru::quor::BuildInfo::assetsFromExecutable).lexically_normal();
    fs::create_directories(bin);
    // Neither place exists yet, so the answer falls back to the folder beside the executable even
    // though it is absent.
    EXPECT_FALSE(oru::quor::AssetsBesideExecutable(bin.string()));
    EXPECT_EQ(oru::quor::AssetFolder(bin.string()), (bin / "assets").string());

    fs::create_directories(installed);
    EXPECT_EQ(oru::quor::AssetFolder(bin.string()), installed.string());
    // Pins the install layout itself: from usr/games the relative path must lead to
    // usr/share/games/quorax.
    EXPECT_EQ(installed, root / "usr/share/games/quorax");

    // Now both places exist, and the one beside the executable must win over the installed one.
    fs::create_directories(bin / "assets");
    EXPECT_TRUE(oru::quor::AssetsBesideExecutable(bin.string()));
    EXPECT_EQ(oru::quor::AssetFolder(bin.string()), (bin / "assets").string());
}

} // namespace
