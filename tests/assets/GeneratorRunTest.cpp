/*
 * Runs the generator as a separate process into an empty temporary folder, then compares each file
 * it wrote with the one at the same relative path in the build's asset folder.
 */
#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace oru::quor::tests {
namespace {

std::vector<char> ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The build reruns the generator only when its code changes, so a second run
// must write exactly the files, byte for byte, that the build placed.
TEST(AssetGenerator, SecondRunWritesTheSameBytes)
{
    // The process id keeps test processes running at once out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorax-assetgen-" + std::to_string(::getpid()));
    // A failed assertion below returns before the last cleanup, so an old folder may remain under
    // a reused id.
    std::filesystem::remove_all(folder);
    const std::string command = std::string("\"") + QUORAX_ASSETGEN + "\" \"" + folder.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder);
        const std::filesystem::path built = BuildAssetFolder() / relative;
        ASSERT_TRUE(std::filesystem::exists(built)) << relative << " is not in the build's asset folder";
        // Compared inside EXPECT_TRUE, so a mismatch doesn't print both files' bytes.
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(built)) << relative << " differs between runs";
        ++compared;
    }
    // An empty folder would pass the loop without comparing anything; at least 31 files must match
    // up.
    EXPECT_GT(compared, 30);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace oru::quor::tests
