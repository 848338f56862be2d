#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oru::quor {

// Start-up touches a few hundred megabytes for the first time: the GL driver
// zero-fills the shadow maps' storage and the textures, the model importer
// builds its meshes. Each first touch of a 4 KiB page is a page fault, and on a
// virtual machine a fault is dear: on the two-core machines measured, faults
// were most of the start-up (1.55 s to the first frame; 0.70 s with huge pages).
// glibc's malloc asks the kernel for 2 MiB pages when its tunable
// glibc.malloc.hugetlb=1 is set, but reads it only from the environment at
// process start, so the game starts itself once more with it set.

// The restart is the game's own rather than a launcher's: the game started from
// its build folder, the package and the desktop entry all start the same
// executable, so every way of starting gains it, and the rules above live in
// one place where the tests reach them.

// The GLIBC_TUNABLES value to start again with, or nothing when starting again
// would not help: the kernel hands out huge pages only on request ("madvise"
// marked in thpMode, the contents of
// /sys/kernel/mm/transparent_hugepage/enabled), and the player's own
// glibc.malloc.hugetlb setting, whatever it is, is kept. tunables is the
// current value of GLIBC_TUNABLES, null when unset.
std::optional<std::string> TunablesForHugePages(const char* tunables, std::string_view thpMode);

// Whether to start again, given the process's state: never twice (restarted:
// this process is the new start, whatever its environment says), never in
// glibc's secure mode (a setuid or setgid copy, or one with file capabilities:
// glibc drops the tunable there, so every start would start again), and only
// when TunablesForHugePages gives a value.
struct HugePagesChoice {
    std::optional<std::string> tunables; // set: start again with this GLIBC_TUNABLES
    std::string reason;                  // for the log: what was decided and why
};
HugePagesChoice ChooseHugePages(const char* tunables, std::string_view thpMode, bool secureMode, bool restarted);

// Starts this executable again in place (same process id, same arguments) with
// huge pages asked for, when ChooseHugePages says to; returns when it does not,
// or when the executable cannot be started again, with the line the log gets
// ("Huge pages: ..."). At most one new start, marked in the environment of the
// new one. Call first in main, before any thread or file is opened. Does
// nothing in a sanitizer build, whose allocator is not glibc's, nor under
// valgrind. A player who sets glibc.malloc.hugetlb in GLIBC_TUNABLES (0 to keep
// 4 KiB pages) decides.
std::string RestartWithHugePages(char** argv);

} // namespace oru::quor
