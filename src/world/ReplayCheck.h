#pragma once

#include "world/GameWorld.h"
#include "world/Replay.h"

#include <cstdint>
#include <string>

namespace oru::quor::World {

// Plays a recorded game's input into a world, frame by frame, and notes the
// first frame whose outcome differs from the recorded one.
class ReplayPlayback {
  public:
    explicit ReplayPlayback(Replay recorded);

    const Replay& Recorded() const { return replay; }
    // Sets the world as it stood when the recorded game's level was built (the
    // last frame's time, the clock's paused time, free flight) and stops it
    // recording. Before the level is built.
    void PrepareWorld(GameWorld& world) const;
    // The request that builds the recorded floor.
    LevelRequest Level() const;

    // Applies the input up to and including the next frame. False once nothing
    // is left; the input after the last frame is applied with it.
    bool StepFrame(GameWorld& world);
    bool AtEnd() const { return next >= replay.records.size(); }
    // The next frame's time stamp; the last one's at the end.
    double NextFrameTime() const;
    double FirstFrameTime() const;

    // The first frame (counted from 1) after which the world stood otherwise
    // than when it was recorded; 0 while none has.
    std::uint64_t FirstDifference() const { return firstDifference; }
    double FirstDifferenceTime() const { return firstDifferenceTime; }

  private:
    Replay replay;
    std::size_t next = 0;
    std::uint64_t framesPlayed = 0;
    std::uint64_t firstDifference = 0;
    double firstDifferenceTime = 0.0;
};

struct ReplayCheck {
    bool matches = false;
    // The report line of the game played again ("Hit Ration: ... Time: ...").
    std::string report;
    // What differs, when something does: the first frame, or the figures.
    std::string difference;
};

// Plays the replay through a world without a window, built from the model
// files, and holds its figures and every frame against the recorded ones. The
// game keeps no history and writes no replay.
ReplayCheck CheckReplay(const Replay& replay);

} // namespace oru::quor::World
