#include "tools/HugePages.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace oru::quor {

namespace {

constexpr std::string_view hugePagesTunable = "glibc.malloc.hugetlb";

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

void RestartWithHugePages(char** argv)
{
    if (!glibcAllocator || argv == nullptr || argv[0] == nullptr || UnderValgrind()) {
        return;
    }
    const char* before = std::getenv("GLIBC_TUNABLES");
    const std::string kept = before != nullptr ? before : "";
    const std::optional<std::string> tunables = TunablesForHugePages(before, TransparentHugePagesMode());
    if (!tunables || setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0) {
        return;
    }
    execv("/proc/self/exe", argv);
    // Still here: /proc is missing or the file is gone. Play on as started, and
    // leave the environment as it was.
    if (before != nullptr) {
        setenv("GLIBC_TUNABLES", kept.c_str(), 1);
    } else {
        unsetenv("GLIBC_TUNABLES");
    }
}

} // namespace oru::quor
