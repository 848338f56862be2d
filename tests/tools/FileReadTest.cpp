#include "tools/FileRead.h"

#include "support/WithinSeconds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using oru::quor::FileRead;
using oru::quor::ReadRegularFile;

class FileReadTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("quorax-fileread-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& content) const
    {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path folder;
};

// The limit is inclusive: a file of exactly limit bytes is read whole, one
// byte more is refused and nothing of it is handed out.
TEST_F(FileReadTest, FileOfTheLimitIsReadOneByteMoreIsRefused)
{
    const std::string bytes(100'000, 'q');
    std::string content;
    std::string error;
    EXPECT_EQ(ReadRegularFile(Write("exact", bytes), bytes.size(), content, error), FileRead::Read);
    EXPECT_EQ(content, bytes);
    EXPECT_EQ(ReadRegularFile(Write("over", bytes + "x"), bytes.size(), content, error), FileRead::Refused);
    EXPECT_TRUE(content.empty());
    EXPECT_EQ(error, "larger than 100000 bytes, the most this file may hold");

    EXPECT_EQ(ReadRegularFile(Write("empty", ""), 10, content, error), FileRead::Read);
    EXPECT_TRUE(content.empty());
}

TEST_F(FileReadTest, MissingFileAndDanglingLinkAreMissingOtherFailuresAreRefused)
{
    std::string content;
    std::string error;
    EXPECT_EQ(ReadRegularFile((folder / "none").string(), 10, content, error), FileRead::Missing);
    fs::create_symlink(folder / "none", folder / "dangling");
    EXPECT_EQ(ReadRegularFile((folder / "dangling").string(), 10, content, error), FileRead::Missing);
    // A path through a file as if it were a folder is there, but wrong.
    Write("plain", "x");
    EXPECT_EQ(ReadRegularFile((folder / "plain" / "inside").string(), 10, content, error), FileRead::Refused);
    EXPECT_EQ(error, "Not a directory");
}

// A FIFO nobody writes to, and a device that never ends: refused at once.
TEST_F(FileReadTest, FifoAndEndlessDeviceAreRefusedWithoutWaiting)
{
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "zeroes");
    oru::quor::Testing::WithinSeconds(10, [&] {
        std::string content;
        std::string fifoError;
        std::string zeroError;
        return ReadRegularFile((folder / "fifo").string(), 1 << 20, content, fifoError) == FileRead::Refused &&
               fifoError == "it is a FIFO, not a regular file" &&
               ReadRegularFile((folder / "zeroes").string(), 1 << 20, content, zeroError) == FileRead::Refused &&
               zeroError == "it is a device, not a regular file";
    });
}

} // namespace
