#pragma once

#include "collision/CollisionManager.h"
#include "collision/Movement.h"
#include "collision/SceneTarget.h"
#include "game/GameEvents.h"
#include "world/Camera.h"
#include "world/Replay.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace oru::quor::Game {
class GameSession;
}

namespace oru::quor::World {

// The player's eye keeps the name the renderer knows it by.
using Renderer::OpenGL::Camera;

// The floor to build: how many ordinary rooms, and the seed to build it from
// (none: the generator picks one). printSeed logs the seed lines.
struct LevelRequest {
    std::uint32_t ordinaryRooms = 10;
    std::optional<std::uint32_t> seed;
    bool printSeed = true;
};

// One frame's input: its time stamp (seconds, the clock the frame loop runs
// on) and the movement keys held while it is stepped.
struct FrameInput {
    double time = 0.0;
    Collision::MovementKeys held;
};

// Something the player did between two frames, already turned into what it
// means for the world.
// Its kinds are the replay's record tags, so an event is recorded and played
// back as itself.
struct WorldEvent {
    enum class Kind : std::uint8_t {
        Look = static_cast<std::uint8_t>(ReplayRecord::Kind::Look),
        Fire = static_cast<std::uint8_t>(ReplayRecord::Kind::Fire),
        Pause = static_cast<std::uint8_t>(ReplayRecord::Kind::Pause),
        Resume = static_cast<std::uint8_t>(ReplayRecord::Kind::Resume),
        FreeFly = static_cast<std::uint8_t>(ReplayRecord::Kind::FreeFly),
        ResetCounters = static_cast<std::uint8_t>(ReplayRecord::Kind::ResetCounters),
    };
    Kind kind = Kind::Fire;
    Camera::Turn turn; // for Look
};

// The game's world without a window: the level's rooms, targets and boxes (the
// scene), the collision world, the player and the game's rules on them. It
// advances one frame at a time, given the frame's time and the keys held, and
// takes what the player did between frames in order. Nothing else moves it,
// so the same input steps it the same way every time: every game is recorded
// as that input and can be played again exactly.
//
// The timing is the frame loop's: currentFrame is the frame's time as a float,
// deltaTime the difference to the last frame's, which scales the movement;
// shots are resolved when they come, between frames, against the targets where
// the last frame left them. The game's clock runs on the frames' time stamps.
class GameWorld : private Game::GameListener {
  public:
    // The game must outlive the world. Touches no GL.
    explicit GameWorld(Game::GameSession& game);
    ~GameWorld() override;

    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // The level's rooms, from the generator (logging the room and seed lines):
    // their lights, what they borrow of their neighbours' and their targets,
    // into the scene. Returns the seed the generator used.
    std::uint32_t BuildRooms(const LevelRequest& request);
    // The collision world of the rooms built, the game begun on them, the player
    // at the start room's door and a new recording. shapeOf gives each target's
    // box (the window's game takes it from the loaded model).
    void BuildCollision(const Collision::TargetBoxShapeSource& shapeOf);
    // BuildRooms then BuildCollision, with the target boxes from the model files.
    std::uint32_t BuildLevel(const LevelRequest& request);
    // The recording of a game that started is kept (KeepRecording); then the
    // collision world and the rooms go.
    void ClearLevel();
    // Releases the collision world at the end of the run; the rooms stay.
    void CleanUpCollision();
    // As the world stood when a recorded game's level was built: the last
    // frame's time, the game clock's paused seconds, free flight. Before the
    // level is built.
    void RestoreStart(const ReplayHeader& header);

    // One frame: the time, the player's contacts, the movement by the held keys
    // (sliding along walls, starting and finishing the game), the targets' swing.
    void Step(const FrameInput& input);
    // What the player did since the last frame.
    void Apply(const WorldEvent& event);

    // The player's eye. Its cursor reference (lastX, lastY, firstMouse) is the
    // input's business; everything else is the world's.
    Camera& Player() { return *camera; }
    const Camera& Player() const { return *camera; }
    bool HasPlayer() const { return camera != nullptr; }
    Collision::CollisionManager& CollisionWorld() { return *collisionManager; }
    const Collision::CollisionManager& CollisionWorld() const { return *collisionManager; }
    Game::GameSession& Session() { return game; }
    const Game::GameSession& Session() const { return game; }

    bool FreeFly() const { return freeFly; }
    // The last frame's time as the frame loop counts it, and its step.
    float CurrentFrame() const { return currentFrame; }
    float DeltaTime() const { return deltaTime; }
    // The game's clock at the last frame (paused time taken out), as a float.
    float GameTime() const { return gameTime; }
    // A hash of what a frame leaves: where the player stands and looks, the
    // counts and whether the game started and finished.
    std::uint32_t StateHash() const;

    // Recording. The build's version goes into every replay.
    void SetGameVersion(std::string version) { gameVersion = std::move(version); }
    // Where replays of games that started are written when they end; empty:
    // nowhere (the default).
    void SetReplayFolder(std::string folder) { replayFolder = std::move(folder); }
    // The input since the level was built, with the figures of now.
    Replay CurrentRecording() const;
    // Writes the recording of a game that started and has not been written yet
    // (a finished game is written at its finish): F5, a new seed, the end of
    // the run. A failure warns once a run; the game goes on.
    void KeepRecording();
    // Frames recorded: off for a world that plays a replay back.
    void SetRecording(bool on) { recording = on; }
    // The file the last kept replay went to; empty before any.
    const std::string& LastReplayPath() const { return lastReplayPath; }

  private:
    // Tests set up a player and a collision world of their own.
    friend class WorldParts;

    void OnGameStarted() override;
    void OnGameFinished(const Game::FinishRecord& record) override;
    void OnTargetHit(std::int32_t id) override;

    void TestPlayerCollision();
    void MovePlayer(const Collision::MovementKeys& held);
    void MoveTargets();
    void PlacePlayer();
    void Record(const ReplayRecord& record);
    void WriteReplay();

    Game::GameSession& game;
    std::unique_ptr<Collision::CollisionManager> collisionManager;
    std::unique_ptr<Camera> camera;
    bool freeFly = false;

    float currentFrame = 0.0f;
    float lastFrame = 0.0f;
    float deltaTime = 0.0f;
    float gameTime = 0.0f;
    // The frame's time stamp in full: the game's clock reads it.
    double now = 0.0;

    std::uint32_t seed = 0;
    std::uint32_t ordinaryRooms = 0;
    std::string gameVersion = "unknown";
    bool recording = true;
    Replay replay;
    // The name the game's replay gets, chosen when it starts.
    std::string replayName;
    bool replayWritten = false;
    bool finishedInStep = false;
    std::string replayFolder;
    std::string lastReplayPath;
    bool warnedOnce = false;
};

// A replay's figures of the game's figures.
ReplayOutcome OutcomeOf(const Game::GameSnapshot& snapshot);

// The replay file name of a game on seed started at the local time stamp
// "YYYY-MM-DD HH:MM:SS": "YYYYMMDD-HHMMSS-seedN.qxreplay".
std::string ReplayFileName(const std::string& timestamp, std::uint32_t seed);

} // namespace oru::quor::World
