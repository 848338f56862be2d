// quorax --check-replay: the built game plays a replay through without a
// display and says by its exit code whether the game came out as recorded.

#include "game/GameSession.h"
#include "level/Scene.h"
#include "support/BotPlayer.h"
#include "support/BotRoute.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using namespace oru::quor;

// What one run of the game left behind. An exitCode of -1 means that the command did not end
// normally.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One short game is recorded in this process and written to a folder. The tests then run the built
// game as a separate process on that file or on damaged ones.
class CheckReplayProcess : public ::testing::Test {
  protected:
    // Runs once for the suite, so the level is built and walked a single time and the tests share
    // the recording.
    static void SetUpTestSuite()
    {
        folder = std::filesystem::temp_directory_path() / "check-replay-process";
        // The folder name is fixed, so what an interrupted run left there has to go first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // A short game through the world alone: into the start room's door and
        // through the start plane, two shots on the way.
        Game::GameSession game{std::string()};
        std::ostringstream quiet;
        // Keeps the world's console output out of the test log. The inner scope ends the world
        // while cout is still redirected, and cout gets its own buffer back before quiet is
        // destroyed.
        std::streambuf* console = std::cout.rdbuf(quiet.rdbuf());
        {
            World::GameWorld world(game);
            World::LevelRequest request;
            request.seed = 1;
            request.printSeed = false;
            world.BuildLevel(request);
            std::vector<oru::pcg::Room> rooms;
            for (const auto& room : Level::Scene::Instance().rooms) {
                rooms.push_back(room.room);
            }
            Testing::BotPlayer bot(world, 1.0f / 60.0f);
            const auto route = Testing::PlanRoute(rooms);
            bot.Click();
            // Stops walking as soon as the game has started, and also at the end of the route if
            // it never does; the first test checks which of the two happened.
            for (std::size_t step = 0; step < route.size() && !game.Started(); ++step) {
                bot.WalkTo(route[step].point);
            }
            bot.Click();
            bot.HoldFor({}, 5);
            // The recording and the report are taken while the level still stands, before
            // ClearLevel.
            recorded = world.CurrentRecording();
            report = game.Stats().GetStatsString();
            world.ClearLevel();
        }
        std::cout.rdbuf(console);
        std::string error;
        ASSERT_TRUE(World::WriteReplayFile((folder / "good.qxreplay").string(), recorded, error)) << error;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    // Runs the game inside the folder, so relative replay names resolve there and files it might
    // write would show up there. The arguments go to the shell unquoted and may therefore be
    // several words.
    static Outcome Check(const std::string& arguments)
    {
        const std::string command = "cd '" + folder.string() + "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:-}\" '" +
                                    QUORAX_BINARY_DIR + "/quorax' " + arguments + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        Outcome outcome;
        // std::system returns a wait status, not the exit code itself: on Linux, exit code 2
        // arrives as 512.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = Slurp(folder / "out.txt");
        outcome.err = Slurp(folder / "err.txt");
        return outcome;
    }

    static inline std::filesystem::path folder;
    static inline World::Replay recorded;
    static inline std::string report;
};

TEST_F(CheckReplayProcess, AMatchingReplayPrintsTheReportAndExitsZero)
{
    // Without a crossed start plane the recording would hold no started game, and a match would
    // prove little.
    ASSERT_TRUE(recorded.outcome.started) << "the walk crossed no start plane";
    const Outcome outcome = Check("--check-replay good.qxreplay");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // Compares the whole output, so one extra line on stdout fails the test.
    EXPECT_EQ(outcome.out, report + "\n");
    // Nothing of the player's is written by a check.
    EXPECT_FALSE(std::filesystem::exists(folder / "quorax-history.csv"));
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.cfg"));
    EXPECT_FALSE(std::filesystem::exists(folder / "replays"));
}

TEST_F(CheckReplayProcess, AReplayThatPlaysOtherwiseExitsOneNamingTheFrame)
{
    // Works on a copy, because recorded is shared with the other tests.
    World::Replay changed = recorded;
    for (World::ReplayRecord& record : changed.records) {
        if (record.kind == World::ReplayRecord::Kind::Frame && record.held != 0) {
            // Times and state hashes stay as recorded, so the replayed world departs from them
            // once the missing step shows.
            record.held = 0; // the first step forward not taken
            break;
        }
    }
    std::string error;
    ASSERT_TRUE(World::WriteReplayFile((folder / "changed.qxreplay").string(), changed, error)) << error;
    const Outcome outcome = Check("--check-replay changed.qxreplay");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("Replay differs: frame "), std::string::npos) << outcome.err;
    // The report is still printed when the replay differs; the difference itself goes to stderr.
    EXPECT_NE(outcome.out.find("Hit Ration: "), std::string::npos) << outcome.out;
}

TEST_F(CheckReplayProcess, WhatCannotBeReadExitsTwoWithTheReason)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the game reads it.
    std::ofstream(folder / "garbage.qxreplay") << "not a replay at all";
    std::filesystem::create_directories(folder / "folder.qxreplay");
    struct Case {
        const char* arguments;
        int exitCode;
        const char* said;
    };
    // Exit code 2 stands for a replay that could not be played at all, apart from 1 for one that
    // played differently. The last case gives the option without a file name.
    for (const Case& c : {Case{"--check-replay garbage.qxreplay", 2, "ERROR: cannot replay garbage.qxreplay: "},
                          Case{"--check-replay folder.qxreplay", 2, "not a regular file"},
                          Case{"--check-replay missing.qxreplay", 2, "no such file"},
                          Case{"--check-replay", 2, "needs one replay file"}}) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = Check(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        // Errors go to stderr alone, so a script that reads the report from stdout gets nothing
        // here.
        EXPECT_EQ(outcome.out, "");
    }
}

} // namespace
