// The replay file: what a whole replay reads back as, and every kind of bad
// file refused with a reason, never read wrongly, crashed on or waited for.

#include "world/Replay.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace {

using namespace oru::quor::World;
using Kind = ReplayRecord::Kind;

// The good replay that the tests here encode, damage and write. Its stepVersion is left at the
// default, which the decoder accepts.
Replay Sample()
{
    Replay replay;
    replay.header.gameVersion = "QUORAX test";
    replay.header.seed = 1234;
    replay.header.ordinaryRooms = 10;
    replay.header.lastFrame = 0.75f;
    replay.header.pausedTotal = 2.5;
    replay.header.freeFly = true;
    // Frame entries carry time, held keys and state hash; the Look entry carries a turn. The zero
    // times of the other kinds do not count as time going backwards, since frame times are
    // compared with each other.
    replay.records = {
        {Kind::Frame, 1.0, HeldBits(true, false, false, true), 17u, 0.0f, 0.0f},
        {Kind::Look, 0.0, 0, 0u, 12.5f, -3.25f},
        {Kind::Fire, 0.0, 0, 0u, 0.0f, 0.0f},
        {Kind::Pause, 0.0, 0, 0u, 0.0f, 0.0f},
        {Kind::Frame, 1.0, 0, 99u, 0.0f, 0.0f}, // the same time twice: a frame of no time
        {Kind::Resume, 0.0, 0, 0u, 0.0f, 0.0f},
        {Kind::FreeFly, 0.0, 0, 0u, 0.0f, 0.0f},
        {Kind::ResetCounters, 0.0, 0, 0u, 0.0f, 0.0f},
        {Kind::Frame, 1.5, HeldBits(false, true, true, false), 7u, 0.0f, 0.0f},
    };
    // The four counts all differ and the two flags are opposite, so figures swapped in writing or
    // reading would break the comparison.
    replay.outcome = {3, 5, 2, 18, true, false, 12.25};
    return replay;
}

TEST(ReplayFile, ReadsBackWhatWasWritten)
{
    const Replay sample = Sample();
    Replay read;
    std::string error;
    ASSERT_TRUE(DecodeReplay(EncodeReplay(sample), read, error)) << error;
    EXPECT_EQ(read.header.gameVersion, sample.header.gameVersion);
    EXPECT_EQ(read.header.seed, sample.header.seed);
    EXPECT_EQ(read.header.ordinaryRooms, sample.header.ordinaryRooms);
    // Exact equality is right even for floating point values: they must come back unchanged, since
    // a replay depends on the same numbers.
    EXPECT_EQ(read.header.lastFrame, sample.header.lastFrame);
    EXPECT_EQ(read.header.pausedTotal, sample.header.pausedTotal);
    EXPECT_EQ(read.header.freeFly, sample.header.freeFly);
    // Has to stop the test on a mismatch, because the loop indexes both lists by the size of one.
    ASSERT_EQ(read.records.size(), sample.records.size());
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        SCOPED_TRACE(i);
        const ReplayRecord& a = read.records[i];
        const ReplayRecord& b = sample.records[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.time, b.time);
        EXPECT_EQ(a.held, b.held);
        EXPECT_EQ(a.stateHash, b.stateHash);
        EXPECT_EQ(a.yaw, b.yaw);
        EXPECT_EQ(a.pitch, b.pitch);
    }
    EXPECT_EQ(read.outcome, sample.outcome);
}

// Each fault, made from a good replay's bytes, and what the reason says.
TEST(ReplayFile, RefusesDamagedAndForeignReplays)
{
    const std::string good = EncodeReplay(Sample());
    // Changes a fresh sample and encodes it, so the bytes are well formed and just one value is
    // wrong. This relies on EncodeReplay writing bad values as they are and leaving the checks to
    // DecodeReplay.
    const auto withRecord = [](const std::function<void(Replay&)>& change) {
        Replay replay = Sample();
        change(replay);
        return EncodeReplay(replay);
    };
    // The reason is a part of the expected message, not the whole of it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The cuts move from the magic through the header and the records to the closing figures. The
    // last frame is set to 0.5 after one at 1.0, which makes time go backwards. NaN needs its own
    // cases because each ordered comparison with it is false, so a plain check for a smaller time
    // would let it through.
    const std::vector<Case> cases{
        {"empty", "", "empty"},
        {"not a replay", "settings.cfg\n", "not a replay"},
        {"cut in the magic", good.substr(0, 4), "not a replay"},
        {"cut in the header", good.substr(0, 20), "cut short in its header"},
        {"cut in a record", good.substr(0, good.size() - 40), "cut short"},
        {"cut before the figures", good.substr(0, good.size() - 20), "cut short"},
        {"bytes after the figures", good + "x", "unknown bytes"},
        {"another world's version", withRecord([](Replay& r) { r.header.stepVersion = worldStepVersion + 1; }),
         "world steps differently"},
        {"no rooms", withRecord([](Replay& r) { r.header.ordinaryRooms = 0; }), "rooms cannot be built"},
        {"a floor no generator builds", withRecord([](Replay& r) { r.header.ordinaryRooms = 5000000; }),
         "rooms cannot be built"},
        {"frame times going backwards", withRecord([](Replay& r) { r.records.back().time = 0.5; }),
         "frame times go backwards"},
        {"a frame time not a number", withRecord([](Replay& r) { r.records.front().time = NAN; }),
         "frame times go backwards"},
        {"keys out of range", withRecord([](Replay& r) { r.records.front().held = 200; }), "out of range"},
        {"a turn out of range", withRecord([](Replay& r) { r.records[1].yaw = INFINITY; }), "out of range"},
        {"an unknown entry", withRecord([](Replay& r) { r.records[2].kind = static_cast<Kind>('Z'); }),
         "unknown entry"},
        {"a header value not a number", withRecord([](Replay& r) { r.header.pausedTotal = NAN; }), "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay read;
        std::string error;
        EXPECT_FALSE(DecodeReplay(c.bytes, read, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }

    // A count of records far beyond the file is refused before anything is kept.
    std::string huge = good;
    // Adds up the sizes of what stands before the count of records: 18 bytes, the 11 of the
    // version text, then 21 more, which gives 50. A change to the header's layout has to be
    // followed here, or the bytes overwritten below are the wrong ones.
    const std::size_t countAt = 8 + 4 + 4 + 2 + Sample().header.gameVersion.size() + 4 + 4 + 4 + 8 + 1;
    // The largest count also catches a size check that multiplies: count times record size would
    // wrap around in 64 bits and could look small enough.
    const std::uint64_t many = std::numeric_limits<std::uint64_t>::max();
    // Overwrites eight bytes in place, so the length of the file stays the same. All of them are
    // 0xFF, so byte order makes no difference.
    huge.replace(countAt, sizeof many, reinterpret_cast<const char*>(&many), sizeof many);
    Replay read;
    std::string error;
    EXPECT_FALSE(DecodeReplay(huge, read, error));
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

// Gives each test an empty folder of its own. It is cleared before use as well as after, in case
// an earlier run was interrupted.
class ReplayFiles : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / "replay-file-test";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

// What is no regular file of sensible size is never read: not waited on, not
// read into memory.
TEST_F(ReplayFiles, OnlyARegularFileWithinTheLimitIsRead)
{
    std::filesystem::create_directory(folder / "a-folder");
    // Opening a FIFO for reading normally blocks until a writer comes, so a reader that did not
    // look at the file type first would hang the test here.
    ASSERT_EQ(mkfifo((folder / "a-fifo").c_str(), 0644), 0);
    // /dev/zero never ends, so reading it whole would fill memory. The expected reason names the
    // device, so it is the link's target that is judged.
    std::filesystem::create_symlink("/dev/zero", folder / "a-device");
    {
        // The scope closes the stream, so the empty file exists before it is resized.
        std::ofstream big(folder / "a-gigabyte");
    }
    // 1 << 30 is 1073741824 bytes. Growing a file this way writes no data, and many file systems
    // then use next to no disk space for it.
    std::filesystem::resize_file(folder / "a-gigabyte", 1ull << 30);
    struct Case {
        const char* name;
        const char* reason;
    };
    // The first name is never created. Each of the others has to be refused for its own reason, so
    // a general read error would not pass.
    for (const Case& c : {Case{"missing", "no such file"}, Case{"a-folder", "directory"}, Case{"a-fifo", "FIFO"},
                          Case{"a-device", "device"}, Case{"a-gigabyte", "larger than"}}) {
        SCOPED_TRACE(c.name);
        Replay replay;
        std::string error;
        EXPECT_FALSE(ReadReplayFile((folder / c.name).string(), replay, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Written whole or not at all: a write that fails leaves no file under the
// name, and a good write reads back.
TEST_F(ReplayFiles, WritesWholeFilesOnly)
{
    const Replay sample = Sample();
    std::string error;
    const std::string path = (folder / "game.qxreplay").string();
    ASSERT_TRUE(WriteReplayFile(path, sample, error)) << error;
    Replay read;
    ASSERT_TRUE(ReadReplayFile(path, read, error)) << error;
    EXPECT_EQ(read.records.size(), sample.records.size());
    // The data goes to a name ending in .part first. After a good write no such file may be left
    // beside the replay.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // The parent folder does not exist, and the writer must report that instead of creating it.
    const std::string nowhere = (folder / "no-folder" / "game.qxreplay").string();
    EXPECT_FALSE(WriteReplayFile(nowhere, sample, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(nowhere));

    // A link planted where the file is first written is not followed.
    if (std::filesystem::exists("/dev/full")) {
        // Writes to /dev/full fail for lack of space, and the device is not found on every system,
        // hence the check above. A folder of its own is needed because game.qxreplay already
        // exists in the outer one, which would spoil the last check.
        std::filesystem::create_directory(folder / "full");
        std::filesystem::create_symlink("/dev/full", folder / "full" / "game.qxreplay.part");
        EXPECT_FALSE(WriteReplayFile((folder / "full" / "game.qxreplay").string(), sample, error));
        // After the failure nothing may stand under the final name, so a reader never finds half a
        // replay there.
        EXPECT_FALSE(std::filesystem::exists(folder / "full" / "game.qxreplay"));
    }
}

} // namespace
