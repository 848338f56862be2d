#include "oru/tools/CPUInfo.h"
#include "oru/tools/Logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string ReadLog()
{
    std::ifstream in(oru::tools::Logger::Instance().FileName());
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(Logger, EntriesReachTheFileAtOnceInEveryForm)
{
    auto& logger = oru::tools::Logger::Instance();
    logger.Log("plain entry", 1);
    logger.LogWithDatenAndTime("dated entry", 1);
    logger.Log("first line\nsecond line", 1);
    logger.LogSeparationLine();

    // No close or flush by the test: each entry must already be on disk.
    const std::string log = ReadLog();
    EXPECT_NE(log.find("plain entry\n"), std::string::npos);
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\n\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} dated entry\n)")));
    EXPECT_NE(log.find("first line\nsecond line\n"), std::string::npos);
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\n-{20,}\n)")));
}

// A run that names its log before the first entry never creates the default one.
TEST(Logger, NamedBeforeTheFirstEntryLeavesTheDefaultFileAlone)
{
    namespace fs = std::filesystem;
    fs::remove("quorax.log");
    fs::create_directories("state");
    auto& logger = oru::tools::Logger::Instance();
    logger.UseFile("state/mine.log");
    logger.LogWithDatenAndTime("first", 1);

    EXPECT_FALSE(fs::exists("quorax.log"));
    EXPECT_NE(ReadLog().find(" first\n"), std::string::npos);
    EXPECT_EQ(logger.FileName(), "state/mine.log");
}

// An object built before the name was known may already have logged: its entries
// move to the named file and the default one is gone.
TEST(Logger, EntriesWrittenBeforeTheNameMoveToTheNamedFile)
{
    namespace fs = std::filesystem;
    fs::create_directories("state");
    auto& logger = oru::tools::Logger::Instance();
    logger.Log("early", 1);
    ASSERT_TRUE(fs::exists("quorax.log"));
    logger.UseFile("state/moved.log");
    logger.Log("late", 1);

    EXPECT_FALSE(fs::exists("quorax.log"));
    EXPECT_EQ(ReadLog(), "early\nlate\n");
}

// Options that end at once keep no log, not even what was written before them.
TEST(Logger, AnEmptyNameKeepsNoLog)
{
    namespace fs = std::filesystem;
    auto& logger = oru::tools::Logger::Instance();
    logger.Log("early", 1);
    ASSERT_TRUE(fs::exists("quorax.log"));
    logger.UseFile("");
    logger.Log("dropped", 1);

    EXPECT_FALSE(fs::exists("quorax.log"));
    EXPECT_EQ(logger.FileName(), "");
}

TEST(CPUInfo, DescribesProcessorMemoryAndSystem)
{
    const std::string info = oru::tools::CPUInfo::GetSystemInfo(true);
    for (const char* item : {"CPU: ", "Cores: ", "Memory: ", "OS: ", "Kernel: Linux"}) {
        EXPECT_NE(info.find(item), std::string::npos) << item << " missing in\n" << info;
    }
}

} // namespace
