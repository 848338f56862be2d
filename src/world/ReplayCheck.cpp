/*
 * Plays a recorded game back into a world and reports whether it came out the same. CheckReplay
 * builds a game and a world, lets ReplayPlayback set the starting state, builds the recorded floor
 * and then steps until the records run out. The playback keeps a cursor into the records and
 * compares the world's state hash after each frame. PrepareWorld has to come before the level is
 * built, and one playback runs through its records only once.
 */
#include "world/ReplayCheck.h"

#include "game/GameSession.h"

#include <cstdio>
#include <utility>

namespace oru::quor::World {

namespace {

// Six decimals are printed while the outcomes are compared exactly, so times of 12.3456781 and
// 12.3456784 differ yet both read 12.345678.
std::string Figures(const ReplayOutcome& outcome)
{
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%f", outcome.seconds);
    return "hits " + std::to_string(outcome.hits) + "/" + std::to_string(outcome.shots) + ", targets " +
           std::to_string(outcome.targetsHit) + "/" + std::to_string(outcome.targets) + ", " +
           (outcome.finished ? "finished" : (outcome.started ? "started" : "not started")) + ", time " + seconds;
}

} // namespace

ReplayPlayback::ReplayPlayback(Replay recorded) : replay(std::move(recorded)) {}

void ReplayPlayback::PrepareWorld(GameWorld& world) const
{
    world.SetRecording(false);
    world.RestoreStart(replay.header);
}

LevelRequest ReplayPlayback::Level() const
{
    LevelRequest request;
    request.ordinaryRooms = replay.header.ordinaryRooms;
    request.seed = replay.header.seed;
    return request;
}

double ReplayPlayback::NextFrameTime() const
{
    for (std::size_t i = next; i < replay.records.size(); ++i) {
        if (replay.records[i].kind == ReplayRecord::Kind::Frame) {
            return replay.records[i].time;
        }
    }
    // No frame is left from the cursor on, so search backwards; i stays one above the index
    // because an unsigned counter cannot go below zero.
    for (std::size_t i = replay.records.size(); i > 0; --i) {
        if (replay.records[i - 1].kind == ReplayRecord::Kind::Frame) {
            return replay.records[i - 1].time;
        }
    }
    return 0.0;
}

double ReplayPlayback::FirstFrameTime() const
{
    for (const ReplayRecord& record : replay.records) {
        if (record.kind == ReplayRecord::Kind::Frame) {
            return record.time;
        }
    }
    return 0.0;
}

bool ReplayPlayback::StepFrame(GameWorld& world)
{
    while (next < replay.records.size()) {
        const ReplayRecord& record = replay.records[next++];
        if (record.kind != ReplayRecord::Kind::Frame) {
            // The kind is carried over by its number, so both enums must give the same event the
            // same value.
            world.Apply({static_cast<WorldEvent::Kind>(record.kind), {record.yaw, record.pitch}});
            continue;
        }
        // A held value of 5 has bits 1 and 4 set: forward and left.
        world.Step({record.time,
                    {(record.held & 1) != 0, (record.held & 2) != 0, (record.held & 4) != 0, (record.held & 8) != 0}});
        ++framesPlayed;
        // Counted after the increment, so the first frame is 1 and 0 stays free to mean no
        // difference; later mismatches leave the first one standing.
        if (firstDifference == 0 && world.StateHash() != record.stateHash) {
            firstDifference = framesPlayed;
            firstDifferenceTime = record.time;
        }
        return true;
    }
    return false;
}

ReplayCheck CheckReplay(const Replay& replay)
{
    // No history: the check is no game of the player's.
    Game::GameSession game{std::string()};
    ReplayCheck check;
    {
        GameWorld world(game);
        ReplayPlayback playback(replay);
        playback.PrepareWorld(world);
        world.BuildLevel(playback.Level());
        while (playback.StepFrame(world)) {
        }
        check.report = game.Stats().GetStatsString();
        const ReplayOutcome outcome = OutcomeOf(game.Snapshot());
        // A differing frame is named ahead of the figures, since it shows where the games parted.
        if (playback.FirstDifference() != 0) {
            char time[64];
            std::snprintf(time, sizeof time, "%f", playback.FirstDifferenceTime());
            check.difference = "frame " + std::to_string(playback.FirstDifference()) + " (time " + time +
                               ") differs from the recorded game";
        } else if (!(outcome == replay.outcome)) {
            check.difference =
                "the figures differ: recorded " + Figures(replay.outcome) + ", played " + Figures(outcome);
        }
        check.matches = check.difference.empty();
        world.ClearLevel();
    }
    return check;
}

} // namespace oru::quor::World
