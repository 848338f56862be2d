#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oru::quor::World {

// Raised whenever a change makes the world step differently from the same
// input (movement, collision, shots, the clock): replays recorded before it are
// refused instead of played back wrongly.
inline constexpr std::uint32_t worldStepVersion = 1;

inline constexpr const char* replayFolderName = "replays";
inline constexpr const char* replayExtension = ".qxreplay";
// A minute of play is about 100 KB; an hour of a game left running stays far
// below this.
inline constexpr std::size_t replayFileLimit = 256u * 1024u * 1024u;

// What a game needs to be played again: the floor it was played on and the
// build that recorded it.
struct ReplayHeader {
    std::uint32_t stepVersion = worldStepVersion;
    std::string gameVersion;
    std::uint32_t seed = 0;
    std::uint32_t ordinaryRooms = 0; // the generator's room count
    // How the world stood when the level was built: the last frame's time (the
    // first frame's step counts from it), the game clock's paused seconds and
    // free flight.
    float lastFrame = 0.0f;
    double pausedTotal = 0.0;
    bool freeFly = false;
};

// One entry of a game's input, in the order the world took it.
struct ReplayRecord {
    enum class Kind : std::uint8_t {
        Frame = 'F',         // a frame stepped at time with the movement keys held
        Look = 'L',          // the view turned by yaw and pitch (degrees)
        Fire = 'S',          // a shot
        Pause = 'P',         // the menu paused the game
        Resume = 'R',        // and let it go on
        FreeFly = 'Y',       // free flight switched
        ResetCounters = 'C', // shots and hits reset
    };
    Kind kind = Kind::Frame;
    double time = 0.0;
    std::uint8_t held = 0; // bits: forward, back, left, right
    // Of the world once the frame was stepped: where the first frame that
    // differs shows.
    std::uint32_t stateHash = 0;
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// The game's figures when its recording ended, as the report line gives them.
struct ReplayOutcome {
    std::uint32_t hits = 0;
    std::uint32_t shots = 0;
    std::uint32_t targetsHit = 0;
    std::uint32_t targets = 0;
    bool started = false;
    bool finished = false;
    double seconds = 0.0;

    bool operator==(const ReplayOutcome&) const = default;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayRecord> records;
    ReplayOutcome outcome;
};

// The file's bytes: a compact little-endian binary form.
std::string EncodeReplay(const Replay& replay);
// False, with why in error, for anything but a whole replay this build can
// play: a damaged or cut file, another world's version, frame times going
// backwards, values out of range.
bool DecodeReplay(std::string_view bytes, Replay& replay, std::string& error);

// Reads and decodes a replay file: only a regular file within replayFileLimit.
bool ReadReplayFile(const std::string& path, Replay& replay, std::string& error);
// Writes the file whole (a temporary beside it, then renamed), so a crash or a
// full disk never leaves half a replay under its name.
bool WriteReplayFile(const std::string& path, const Replay& replay, std::string& error);

// The movement keys as a record's held bits, and back.
std::uint8_t HeldBits(bool forward, bool back, bool left, bool right);

} // namespace oru::quor::World
