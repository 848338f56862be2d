#include "tools/PlayerFiles.h"

#include "tools/AssetPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace oru::quor {

namespace {

constexpr const char* gameFolder = "quorax";

std::string NonEmpty(const char* value)
{
    return value != nullptr ? std::string(value) : std::string();
}

// A home folder counts only as an absolute path: a relative one would put the
// player's files wherever the game happens to be started.
std::string AbsoluteOrNothing(std::string path)
{
    return !path.empty() && path.front() == '/' ? path : std::string();
}

// The variable's folder when it names an absolute path, else home plus the default.
std::string BaseFolder(const EnvironmentLookup& environment, const char* variable, const std::string& home,
                       const char* defaultBelowHome)
{
    const std::string value = NonEmpty(environment(variable));
    const std::string base = !value.empty() && value.front() == '/' ? value : home + "/" + defaultBelowHome;
    return (std::filesystem::path(base) / gameFolder).lexically_normal().string();
}

std::string AccountHome()
{
    // getpwuid_r with a buffer of the size the system suggests.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::string();
    }
    return NonEmpty(found->pw_dir);
}

} // namespace

std::optional<PlayerFolders> XdgPlayerFolders(const EnvironmentLookup& environment, const std::string& accountHome)
{
    std::string home = AbsoluteOrNothing(NonEmpty(environment("HOME")));
    if (home.empty()) {
        home = AbsoluteOrNothing(accountHome);
    }
    if (home.empty()) {
        return std::nullopt;
    }
    PlayerFolders folders;
    folders.settings = BaseFolder(environment, "XDG_CONFIG_HOME", home, ".config");
    folders.history = BaseFolder(environment, "XDG_DATA_HOME", home, ".local/share");
    folders.log = BaseFolder(environment, "XDG_STATE_HOME", home, ".local/state");
    return folders;
}

PlayerFolders PlayerFoldersOfThisRun(std::string& warning)
{
    const std::string executableFolder = RunningExecutableFolder();
    if (executableFolder.empty() || AssetsBesideExecutable(executableFolder)) {
        return PlayerFolders{};
    }
    // Only asked when $HOME is missing: it reads the account database.
    const EnvironmentLookup environment = [](const char* name) { return std::getenv(name); };
    const std::string home = AbsoluteOrNothing(NonEmpty(std::getenv("HOME")));
    if (auto folders = XdgPlayerFolders(environment, home.empty() ? AccountHome() : home)) {
        return *folders;
    }
    warning = "WARNING: no home folder ($HOME is not set or not an absolute path), keeping settings, history and log "
              "in the working directory";
    return PlayerFolders{};
}

std::string PlayerFile(const std::string& folder, const std::string& fileName)
{
    return folder.empty() ? fileName : folder + "/" + fileName;
}

bool MakePlayerFolders(const PlayerFolders& folders, std::string& error)
{
    for (const std::string* folder : {&folders.settings, &folders.history, &folders.log}) {
        if (folder->empty()) {
            continue;
        }
        std::error_code failure;
        std::filesystem::create_directories(*folder, failure);
        // create_directories reports no error for an existing folder, and one
        // for an existing file of that name only on some library versions.
        if (failure || !std::filesystem::is_directory(*folder)) {
            error = "could not make the folder " + *folder + (failure ? ": " + failure.message() : std::string());
            return false;
        }
    }
    return true;
}

} // namespace oru::quor
