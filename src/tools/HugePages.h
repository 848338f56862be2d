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

// The GLIBC_TUNABLES value to start again with, or nothing when starting again
// would not help: the kernel hands out huge pages only on request ("madvise"
// marked in thpMode, the contents of
// /sys/kernel/mm/transparent_hugepage/enabled), and the player's own
// glibc.malloc.hugetlb setting, whatever it is, is kept. tunables is the
// current value of GLIBC_TUNABLES, null when unset.
std::optional<std::string> TunablesForHugePages(const char* tunables, std::string_view thpMode);

// Starts this executable again in place (same process id, same arguments) with
// huge pages asked for, when TunablesForHugePages says it helps; returns when
// it does not, or when the executable cannot be started again. Call first in
// main, before any thread or file is opened. Does nothing in a sanitizer build,
// whose allocator is not glibc's, nor under valgrind. A player who sets
// glibc.malloc.hugetlb in GLIBC_TUNABLES (0 to keep 4 KiB pages) decides.
void RestartWithHugePages(char** argv);

} // namespace oru::quor
