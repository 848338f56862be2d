#pragma once

#include <functional>
#include <optional>
#include <string>

namespace oru::quor {

// The folders the player's files live in. An empty folder is the working
// directory: a game run from its build (or copied with its assets) keeps
// settings.cfg, quorax-history.csv and quorax.log there. An installed game
// keeps them in the player's home, by the XDG base directory rules.
struct PlayerFolders {
    std::string settings; // $XDG_CONFIG_HOME/quorax
    std::string history;  // $XDG_DATA_HOME/quorax
    std::string log;      // $XDG_STATE_HOME/quorax

    bool InWorkingDirectory() const { return settings.empty() && history.empty() && log.empty(); }
};

// The value of an environment variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The installed game's folders from the environment. An XDG variable counts only
// when it holds an absolute path (the rules ignore relative ones); otherwise its
// default under the home folder applies. The home folder is $HOME, or the
// account's own when $HOME is unset, empty or relative (as relative XDG values
// are ignored). Null when there is no home folder at all.
std::optional<PlayerFolders> XdgPlayerFolders(const EnvironmentLookup& environment, const std::string& accountHome);

// The folders of this run: the working directory when the assets lie beside the
// executable, else XdgPlayerFolders of the process's environment (the working
// directory again, with a warning in warning, when there is no home folder).
PlayerFolders PlayerFoldersOfThisRun(std::string& warning);

// A file name placed in one of the folders; the bare name for the working directory.
std::string PlayerFile(const std::string& folder, const std::string& fileName);

// Makes the folders that do not exist yet (with their parents). False, with
// which folder and why in error, when one cannot be made.
bool MakePlayerFolders(const PlayerFolders& folders, std::string& error);

} // namespace oru::quor
