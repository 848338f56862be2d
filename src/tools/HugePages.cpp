#include "tools/HugePages.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace oru::quor {

namespace {

constexpr std::string_view hugePagesTunable = "glibc.malloc.hugetlb";
// Set in the environment of the new start: it never starts again.
constexpr const char* restartedMark = "QUORAX_HUGE_PAGES_RESTARTED";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool glibcAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool glibcAllocator = false;
#else
constexpr bool glibcAllocator = true;
#endif
#else
constexpr bool glibcAllocator = true;
#endif

std::string TransparentHugePagesMode()
{
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Under valgrind the process runs on valgrind's own loader, which a new start
// would leave behind; its preload library shows it is there.
bool UnderValgrind()
{
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::string_view(preload).find("vgpreload") != std::string_view::npos;
}

} // namespace

std::optional<std::string> TunablesForHugePages(const char* tunables, std::string_view thpMode)
{
    // "always" gives large mappings huge pages without asking; "never" refuses
    // them however asked.
    if (thpMode.find("[madvise]") == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view current = tunables != nullptr ? tunables : "";
    if (current.find(hugePagesTunable) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string wanted(current);
    if (!wanted.empty()) {
        wanted += ':';
    }
    wanted += hugePagesTunable;
    wanted += "=1";
    return wanted;
}

HugePagesChoice ChooseHugePages(const char* tunables, std::string_view thpMode, bool secureMode, bool restarted)
{
    if (restarted) {
        return {std::nullopt, "Huge pages: started again with glibc.malloc.hugetlb=1"};
    }
    if (secureMode) {
        return {std::nullopt, "Huge pages: not asked for, glibc's secure mode would drop the tunable"};
    }
    std::optional<std::string> wanted = TunablesForHugePages(tunables, thpMode);
    if (!wanted) {
        return {std::nullopt, "Huge pages: not asked for (the kernel gives them without asking or not at all, or "
                              "GLIBC_TUNABLES sets glibc.malloc.hugetlb)"};
    }
    return {std::move(wanted), "Huge pages: starting again with glibc.malloc.hugetlb=1"};
}

std::string RestartWithHugePages(char** argv)
{
    const bool restarted = std::getenv(restartedMark) != nullptr;
    // The mark is this start's alone: a game it starts in turn starts afresh.
    unsetenv(restartedMark);
    if (!glibcAllocator || argv == nullptr || argv[0] == nullptr || UnderValgrind()) {
        return "Huge pages: not asked for in this build";
    }
    const char* before = std::getenv("GLIBC_TUNABLES");
    const std::string kept = before != nullptr ? before : "";
    HugePagesChoice choice = ChooseHugePages(before, TransparentHugePagesMode(), getauxval(AT_SECURE) != 0, restarted);
    if (!choice.tunables || setenv("GLIBC_TUNABLES", choice.tunables->c_str(), 1) != 0 ||
        setenv(restartedMark, "1", 1) != 0) {
        return choice.reason;
    }
    execv("/proc/self/exe", argv);
    // Still here: /proc is missing or the file is gone. Play on as started, and
    // leave the environment as it was.
    unsetenv(restartedMark);
    if (before != nullptr) {
        setenv("GLIBC_TUNABLES", kept.c_str(), 1);
    } else {
        unsetenv("GLIBC_TUNABLES");
    }
    return "Huge pages: not asked for, the game could not start itself again";
}

} // namespace oru::quor
