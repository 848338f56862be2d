/*
 * Turns the program's arguments into one CommandLine value that names an action, and holds the
 * usage text. ParseCommandLine compares the first argument with two tables, first the options that
 * take a file, then those that stand alone; what fits neither becomes a Mistake carrying text
 * about it. It only decides: no file is opened and nothing is printed here.
 */
#include "app/CommandLine.h"

#include <array>
#include <string_view>
#include <utility>

namespace oru::quor::App {

namespace {

constexpr std::array<std::pair<std::string_view, CommandLineAction>, 3> options{{
    {"--history", CommandLineAction::History},
    {"--help", CommandLineAction::Help},
    {"--version", CommandLineAction::Version},
}};

} // namespace

constexpr std::array<std::pair<std::string_view, CommandLineAction>, 2> fileOptions{{
    {"--replay", CommandLineAction::WatchReplay},
    {"--check-replay", CommandLineAction::CheckReplay},
}};

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    if (argc <= 1) {
        return {};
    }
    // A null argument is read as an empty word, since building a string_view from a null pointer
    // is undefined.
    const std::string_view option = argv[1] != nullptr ? argv[1] : "";
    for (const auto& [name, action] : fileOptions) {
        if (option != name) {
            continue;
        }
        // Exactly one file, and never an empty name.
        if (argc == 3 && argv[2] != nullptr && argv[2][0] != '\0') {
            return {action, {}, argv[2]};
        }
        // The option matched but its file did not, so the search ends here: "--replay" alone or
        // with two files gives "--replay needs one replay file".
        return {CommandLineAction::Mistake, std::string(option) + " needs one replay file", {}};
    }
    // One option at most: a second word is as much a mistake as an unknown one.
    const std::string_view first = argv[1] != nullptr ? argv[1] : "";
    if (argc == 2) {
        for (const auto& [name, action] : options) {
            if (first == name) {
                return {action, {}, {}};
            }
        }
        return {CommandLineAction::Mistake, std::string(first), {}};
    }
    // Reached with two or more words and no file option in front. The second word is reported, so
    // "--help now" names "now".
    return {CommandLineAction::Mistake, argv[2] != nullptr ? argv[2] : "", {}};
}

std::string UsageText()
{
    return "Usage: quorax [--history | --help | --version | --replay FILE | --check-replay FILE]\n"
           "Without an option the game starts.\n"
           "  --history            print the finished games and the best time of each seed, then end\n"
           "  --help               print this text, then end\n"
           "  --version            print the version, then end\n"
           "  --replay FILE        play a recorded game back in the window (Space: pause, Escape: end)\n"
           "  --check-replay FILE  play a recorded game through without a window and print its report;\n"
           "                       exit code 1 when it differs from the recorded game, 2 when the file\n"
           "                       cannot be read\n"
           "Exit codes: 0 normal end, 1 failed start-up, 2 a mistake on the command line.\n";
}

} // namespace oru::quor::App
