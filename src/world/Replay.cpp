/*
 * Turns a recorded game into one flat run of bytes and back, and keeps those bytes in a file.
 * Encoding writes header, records and figures in a fixed order with no field names, and decoding
 * reads the same order, so the two must change together. Decoding stops at the first value that
 * does not fit and leaves the reason in the error text. Saving encodes first, fills a side file
 * and then renames it; loading reads the whole file before any of it is decoded.
 */
#include "world/Replay.h"

#include "tools/FileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace oru::quor::World {

namespace {

constexpr std::string_view magic = "QXREPLAY";
constexpr std::uint32_t formatVersion = 1;
// Held on both sides: EncodeReplay cuts a longer text, DecodeReplay refuses one. It also fits the
// two-byte length Text writes.
constexpr std::size_t longestVersionText = 256;
// The generator's floors stay far below this; a larger count is a damaged file.
constexpr std::uint32_t mostRooms = 1000;
// Far beyond any mouse's turn between two frames, and still a finite angle.
constexpr float largestTurn = 1.0e6f;
constexpr char outcomeTag = 'E';

class Writer {
  public:
    void Bytes(const void* data, std::size_t size) { out.append(static_cast<const char*>(data), size); }
    template <typename T> void Value(T value)
    {
        // Values go out as they lie in memory, so a big-endian build would write files other
        // machines misread. Fields are written one by one, which keeps struct padding out of the
        // file.
        static_assert(std::endian::native == std::endian::little, "replays are little-endian");
        Bytes(&value, sizeof value);
    }
    void Text(std::string_view text)
    {
        // The length is cut to 16 bits while the bytes go out in full, so the caller must keep the
        // text within 65535 bytes.
        Value(static_cast<std::uint16_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    std::string out;
};

class Reader {
  public:
    explicit Reader(std::string_view bytes) : in(bytes) {}
    template <typename T> bool Value(T& value)
    {
        // at stays within in.size(), so the subtraction cannot wrap. On failure neither the value
        // nor the offset changes.
        if (in.size() - at < sizeof value) {
            return false;
        }
        // Copied rather than cast: after a one-byte tag the next value may start at an address its
        // type may not be read from.
        std::memcpy(&value, in.data() + at, sizeof value);
        at += sizeof value;
        return true;
    }
    bool Text(std::string& text, std::size_t longest)
    {
        std::uint16_t size = 0;
        if (!Value(size) || size > longest || in.size() - at < size) {
            return false;
        }
        text.assign(in.data() + at, size);
        at += size;
        return true;
    }
    bool AtEnd() const { return at == in.size(); }
    std::size_t Offset() const { return at; }

  private:
    std::string_view in;
    std::size_t at = 0;
};

bool KnownKind(std::uint8_t tag)
{
    using Kind = ReplayRecord::Kind;
    // Any byte may be cast to the enum class; one that matches no kind falls through to false. A
    // new kind must be listed here, or its records are refused.
    switch (static_cast<Kind>(tag)) {
    case Kind::Frame:
    case Kind::Look:
    case Kind::Fire:
    case Kind::Pause:
    case Kind::Resume:
    case Kind::FreeFly:
    case Kind::ResetCounters:
        return true;
    }
    return false;
}

bool ReadOutcome(Reader& reader, ReplayOutcome& outcome)
{
    // Read as bytes because a bool holding anything but 0 or 1 is undefined; the return below
    // refuses other values.
    std::uint8_t started = 0, finished = 0;
    if (!reader.Value(outcome.hits) || !reader.Value(outcome.shots) || !reader.Value(outcome.targetsHit) ||
        !reader.Value(outcome.targets) || !reader.Value(started) || !reader.Value(finished) ||
        !reader.Value(outcome.seconds)) {
        return false;
    }
    outcome.started = started != 0;
    outcome.finished = finished != 0;
    return started <= 1 && finished <= 1 && std::isfinite(outcome.seconds);
}

std::string At(std::size_t record)
{
    // The loop counts from 0, the message from 1: index 0 reads "(record 1)".
    return " (record " + std::to_string(record + 1) + ")";
}

} // namespace

std::uint8_t HeldBits(bool forward, bool back, bool left, bool right)
{
    // One bit a key: forward and left give 1 | 4 = 5, all four give 15, the highest value
    // DecodeReplay accepts.
    return static_cast<std::uint8_t>((forward ? 1 : 0) | (back ? 2 : 0) | (left ? 4 : 0) | (right ? 8 : 0));
}

std::string EncodeReplay(const Replay& replay)
{
    Writer writer;
    writer.Bytes(magic.data(), magic.size());
    writer.Value(formatVersion);
    writer.Value(replay.header.stepVersion);
    writer.Text(replay.header.gameVersion.substr(0, longestVersionText));
    writer.Value(replay.header.seed);
    writer.Value(replay.header.ordinaryRooms);
    writer.Value(replay.header.lastFrame);
    writer.Value(replay.header.pausedTotal);
    writer.Value(static_cast<std::uint8_t>(replay.header.freeFly ? 1 : 0));
    // A fixed 64 bits, so the layout does not depend on the width of size_t.
    writer.Value(static_cast<std::uint64_t>(replay.records.size()));
    using Kind = ReplayRecord::Kind;
    for (const ReplayRecord& record : replay.records) {
        writer.Value(static_cast<std::uint8_t>(record.kind));
        // Frame and Look carry values; the other kinds are their tag byte alone. DecodeReplay
        // branches the same way.
        if (record.kind == Kind::Frame) {
            writer.Value(record.time);
            writer.Value(record.held);
            writer.Value(record.stateHash);
        } else if (record.kind == Kind::Look) {
            writer.Value(record.yaw);
            writer.Value(record.pitch);
        }
    }
    const ReplayOutcome& outcome = replay.outcome;
    writer.Value(outcomeTag);
    writer.Value(outcome.hits);
    writer.Value(outcome.shots);
    writer.Value(outcome.targetsHit);
    writer.Value(outcome.targets);
    writer.Value(static_cast<std::uint8_t>(outcome.started ? 1 : 0));
    writer.Value(static_cast<std::uint8_t>(outcome.finished ? 1 : 0));
    writer.Value(outcome.seconds);
    // Returning a member would copy it; the move hands the buffer over.
    return std::move(writer.out);
}

// On false, replay holds whatever was read before the failure, so use it only on true.
bool DecodeReplay(std::string_view bytes, Replay& replay, std::string& error)
{
    replay = Replay{};
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    // substr stops at the end, so a file shorter than the magic compares unequal here, and the
    // substr below starts within the bytes.
    if (bytes.substr(0, magic.size()) != magic) {
        error = "not a replay";
        return false;
    }
    Reader reader(bytes.substr(magic.size()));
    std::uint32_t format = 0;
    std::uint64_t count = 0;
    std::uint8_t freeFly = 0;
    ReplayHeader& header = replay.header;
    // The version first: another version's header may be laid out otherwise.
    if (!reader.Value(format) || !reader.Value(header.stepVersion) ||
        !reader.Text(header.gameVersion, longestVersionText)) {
        error = "the file is cut short in its header";
        return false;
    }
    if (format != formatVersion || header.stepVersion != worldStepVersion) {
        error = "recorded by a build whose world steps differently (" + header.gameVersion + ", world version " +
                std::to_string(header.stepVersion) + "; this build plays version " + std::to_string(worldStepVersion) +
                ")";
        return false;
    }
    if (!reader.Value(header.seed) || !reader.Value(header.ordinaryRooms) || !reader.Value(header.lastFrame) ||
        !reader.Value(header.pausedTotal) || !reader.Value(freeFly) || !reader.Value(count)) {
        error = "the file is cut short in its header";
        return false;
    }
    header.freeFly = freeFly != 0;
    // The first Step subtracts lastFrame from its own time, so a NaN or infinity here would reach
    // the player's movement.
    if (freeFly > 1 || !std::isfinite(header.lastFrame) || !std::isfinite(header.pausedTotal)) {
        error = "the header holds values out of range";
        return false;
    }
    if (header.ordinaryRooms == 0 || header.ordinaryRooms > mostRooms) {
        error = "a floor of " + std::to_string(header.ordinaryRooms) + " rooms cannot be built";
        return false;
    }
    // Each record takes a byte at least: a count beyond the file is a damaged one.
    if (count > bytes.size()) {
        error = "the file is cut short";
        return false;
    }
    // The check above bounds this; a damaged 64-bit count could otherwise ask for an enormous
    // allocation.
    replay.records.reserve(static_cast<std::size_t>(count));
    // Lets the first frame have any finite time.
    double lastTime = -INFINITY;
    using Kind = ReplayRecord::Kind;
    for (std::uint64_t i = 0; i < count; ++i) {
        ReplayRecord record;
        std::uint8_t tag = 0;
        if (!reader.Value(tag)) {
            error = "the file is cut short" + At(i);
            return false;
        }
        if (!KnownKind(tag)) {
            error = "an unknown entry" + At(i);
            return false;
        }
        record.kind = static_cast<Kind>(tag);
        bool whole = true;
        if (record.kind == Kind::Frame) {
            whole = reader.Value(record.time) && reader.Value(record.held) && reader.Value(record.stateHash);
            // Equal times pass: 1.0, 1.0, 0.9 fails at the third. NaN needs its own test, as it
            // compares false with everything.
            if (whole && (!std::isfinite(record.time) || record.time < lastTime)) {
                error = "frame times go backwards" + At(i);
                return false;
            }
            if (whole && record.held > 15) {
                error = "movement keys out of range" + At(i);
                return false;
            }
            lastTime = record.time;
        } else if (record.kind == Kind::Look) {
            whole = reader.Value(record.yaw) && reader.Value(record.pitch);
            // Written as a negated "within range" so that NaN, which fails both comparisons, is
            // refused too.
            if (whole && !(std::abs(record.yaw) <= largestTurn && std::abs(record.pitch) <= largestTurn)) {
                error = "a turn out of range" + At(i);
                return false;
            }
        }
        if (!whole) {
            error = "the file is cut short" + At(i);
            return false;
        }
        replay.records.push_back(record);
    }
    char tag = 0;
    // The tag marks the end of the records, which helps to show a count that disagrees with them
    // before the figures are read.
    if (!reader.Value(tag) || tag != outcomeTag || !ReadOutcome(reader, replay.outcome)) {
        error = "the file is cut short before the game's figures";
        return false;
    }
    if (!reader.AtEnd()) {
        error = "unknown bytes after the game's figures";
        return false;
    }
    return true;
}

bool ReadReplayFile(const std::string& path, Replay& replay, std::string& error)
{
    std::string bytes;
    std::string why;
    switch (ReadRegularFile(path, replayFileLimit, bytes, why)) {
    case FileRead::Read:
        break;
    case FileRead::Missing:
        error = "no such file";
        return false;
    case FileRead::Refused:
        error = why;
        return false;
    }
    return DecodeReplay(bytes, replay, error);
}

bool WriteReplayFile(const std::string& path, const Replay& replay, std::string& error)
{
    const std::string bytes = EncodeReplay(replay);
    // In the same folder, so the rename stays on one file system and replaces path in one step.
    // Until then an earlier file at path is untouched.
    const std::string temporary = path + ".part";
    // O_TRUNC empties a side file left by a run that broke off; O_NOFOLLOW fails the open if that
    // name is a symbolic link.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take less than asked: with 600 of 1000 bytes taken, the next round offers the
        // last 400. A signal before any byte is taken just repeats the call.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Taken before close and unlink, which may change errno. Zero bytes counts as failure,
            // or the loop might not end.
            error = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // close can report a late write error, so it comes first, and a failure there skips the
    // rename.
    if (::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace oru::quor::World
