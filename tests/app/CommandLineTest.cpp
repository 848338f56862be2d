/*
 * Feeds ParseCommandLine a table of argument lists and compares the action, mistake text and file
 * it returns with each row's expectations, without starting the game.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using oru::quor::App::CommandLineAction;

struct Case {
    std::vector<const char*> arguments; // after the program's name
    CommandLineAction action;
    // Empty unless the action is Mistake, yet an empty argument is a Mistake with empty text too,
    // so only the action tells them apart.
    std::string mistake;
    // Rows that leave this out expect an empty file, even "--check-replay a b", where names were
    // given.
    std::string file = {};
};

TEST(CommandLine, OneKnownOptionOrNothingElseIsAMistake)
{
    // Position decides: "--help" after "--check-replay" is a file name, but after "--history" it
    // is the surplus argument reported.
    const std::vector<Case> cases{
        {{}, CommandLineAction::Play, ""},
        {{"--history"}, CommandLineAction::History, ""},
        {{"--help"}, CommandLineAction::Help, ""},
        {{"--version"}, CommandLineAction::Version, ""},
        {{"--fullscreen"}, CommandLineAction::Mistake, "--fullscreen"},
        {{"-h"}, CommandLineAction::Mistake, "-h"},
        {{"--HELP"}, CommandLineAction::Mistake, "--HELP"},
        {{"--help=1"}, CommandLineAction::Mistake, "--help=1"},
        {{""}, CommandLineAction::Mistake, ""},
        {{"settings.cfg"}, CommandLineAction::Mistake, "settings.cfg"},
        {{"--history", "--help"}, CommandLineAction::Mistake, "--help"},
        {{"--version", "extra"}, CommandLineAction::Mistake, "extra"},
        {{"--replay", "a.qxreplay"}, CommandLineAction::WatchReplay, "", "a.qxreplay"},
        {{"--check-replay", "--help"}, CommandLineAction::CheckReplay, "", "--help"},
        {{"--replay"}, CommandLineAction::Mistake, "--replay needs one replay file"},
        {{"--check-replay", ""}, CommandLineAction::Mistake, "--check-replay needs one replay file"},
        {{"--check-replay", "a", "b"}, CommandLineAction::Mistake, "--check-replay needs one replay file"},
        {{"--help", "--replay"}, CommandLineAction::Mistake, "--replay"},
    };
    for (const Case& c : cases) {
        // The name fills argv[0], so "--replay a.qxreplay" gives a count of 3; no null pointer
        // ends the array, so parsing must stop at the count.
        std::vector<const char*> argv{"quorax"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const auto parsed = oru::quor::App::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(parsed.action, c.action) << shown;
        EXPECT_EQ(parsed.mistake, c.mistake) << shown;
        EXPECT_EQ(parsed.file, c.file) << shown;
    }
}

} // namespace
