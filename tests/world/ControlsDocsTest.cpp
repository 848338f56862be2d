// The bindings table is the one place the default keys are written: the
// controls page is made from it, and the README's key table and the manual
// page must say the same for every action.

#include "world/Actions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using oru::quor::World::ActionBinding;
using oru::quor::World::DefaultBindings;

std::string Source(const char* relative)
{
    std::ifstream in(std::string(QUORAX_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ControlsDocs, EveryActionIsOnceInTheTableAndAsItSaysInTheReadmeAndTheManual)
{
    const std::string readme = Source("README.md");
    const std::string manual = Source("packaging/quorax.6.in");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    std::set<std::string_view> keys;
    for (const ActionBinding& binding : DefaultBindings()) {
        SCOPED_TRACE(std::string(binding.shownKeys));
        EXPECT_TRUE(keys.insert(binding.defaultKeys).second) << "bound twice";
        // A row of the README's key table begins with the key and what it does.
        EXPECT_NE(readme.find("\n| " + std::string(binding.shownKeys) + " | " + std::string(binding.description)),
                  std::string::npos);
        // An entry of the manual's KEYS list: the key in bold, then what it does.
        EXPECT_NE(manual.find("\n.B " + std::string(binding.shownKeys) + "\n" + std::string(binding.description)),
                  std::string::npos);
    }
}

} // namespace
