#include "tools/HugePages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using oru::quor::TunablesForHugePages;

constexpr const char* onRequest = "always [madvise] never\n";

struct TunablesCase {
    const char* name;
    const char* tunables; // null: GLIBC_TUNABLES unset
    const char* thpMode;
    std::optional<std::string> wanted;
};

TEST(HugePages, StartsAgainOnlyWhereTheKernelGivesHugePagesOnRequestAndThePlayerHasNotChosen)
{
    const TunablesCase cases[] = {
        {"unset", nullptr, onRequest, "glibc.malloc.hugetlb=1"},
        {"empty", "", onRequest, "glibc.malloc.hugetlb=1"},
        {"other tunables kept", "glibc.malloc.check=3", onRequest, "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        {"already asked", "glibc.malloc.hugetlb=1", onRequest, std::nullopt},
        {"the player's own no", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", onRequest, std::nullopt},
        {"always: no need", nullptr, "[always] madvise never\n", std::nullopt},
        {"never: no use", nullptr, "always madvise [never]\n", std::nullopt},
        {"no such file", nullptr, "", std::nullopt},
    };
    for (const TunablesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TunablesForHugePages(c.tunables, c.thpMode), c.wanted);
    }
}

} // namespace
