/*
 * Checks the decision whether the game should start again with a glibc tunable that asks for huge
 * pages. Both tests are tables of plain values passed straight to the deciding functions, so
 * neither the machine's kernel mode nor its real environment affects the result. The first table
 * covers which tunables string a new start would get, the second how the restart and secure-mode
 * flags override that.
 */
#include "tools/HugePages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using oru::quor::TunablesForHugePages;

// The kernel lists all its modes and puts brackets round the active one, so this text means huge
// pages go only to memory that asks for them.
constexpr const char* onRequest = "always [madvise] never\n";

struct TunablesCase {
    const char* name;
    const char* tunables; // null: GLIBC_TUNABLES unset
    const char* thpMode;
    // The whole variable for the new start, or nullopt when there should be none. Tunables are
    // joined by colons, so a value already set stays in front of the added one.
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

// The new start never starts again, whatever its environment says (glibc's
// secure mode drops the tunable, so a setgid copy would see none and start
// again at every start), and a copy in secure mode never starts again at all.
TEST(HugePages, StartsAgainAtMostOnceAndNeverInSecureMode)
{
    using oru::quor::ChooseHugePages;
    struct Case {
        const char* name;
        const char* tunables;
        bool secureMode;
        bool restarted;
        bool startsAgain;
        const char* said;
    };
    // The order of the checks shows in the row with both flags set: its reason is "started again",
    // not "secure mode", so the restart flag is judged first.
    const Case cases[] = {
        {"a first start", nullptr, false, false, true, "starting again"},
        {"the new start, its tunable dropped", nullptr, false, true, false, "started again"},
        {"the new start, its tunable kept", "glibc.malloc.hugetlb=1", false, true, false, "started again"},
        {"a setgid copy", nullptr, true, false, false, "secure mode"},
        {"a setgid copy told it restarted", nullptr, true, true, false, "started again"},
        {"the player's own choice", "glibc.malloc.hugetlb=0", false, false, false, "not asked for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choice = ChooseHugePages(c.tunables, onRequest, c.secureMode, c.restarted);
        EXPECT_EQ(choice.tunables.has_value(), c.startsAgain);
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(choice.reason.rfind("Huge pages: ", 0), 0u) << choice.reason;
        EXPECT_NE(choice.reason.find(c.said), std::string::npos) << choice.reason;
    }
}

} // namespace
