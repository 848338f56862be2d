#include "world/GameWorld.h"

#include "collision/LevelCollision.h"
#include "game/GameHistory.h"
#include "game/GameSession.h"
#include "level/LevelSeed.h"
#include "level/LightBorrowing.h"
#include "level/Scene.h"
#include "tools/Log.h"
#include "world/TargetShapes.h"

#include "oru/pcg/FloorGenerator.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace oru::quor::World {

namespace {

using Renderer::OpenGL::StartPose;

Level::SceneRoom BuildRoom(const oru::pcg::Room& room)
{
    Level::SceneRoom sceneRoom(room);
    sceneRoom.lights.push_back(Level::RoomLight(room));
    LogEvent(room.PrintRoomMeasurements(false));
    for (std::size_t i = 0; i < room.targets.size(); ++i) {
        sceneRoom.sceneTargets.emplace_back(static_cast<std::uint32_t>(i), room.targets[i]);
    }
    return sceneRoom;
}

std::vector<Collision::RoomCollision> SceneCollision()
{
    std::vector<Collision::RoomCollision> rooms;
    for (Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        rooms.push_back({&room.room, &room.collisionBoxes, &room.sceneTargets});
    }
    return rooms;
}

// The level-wide ids the collision set-up gave the targets, in room order.
std::vector<std::int32_t> LevelTargetIds(const std::vector<Level::SceneRoom>& rooms)
{
    std::vector<std::int32_t> ids;
    for (const Level::SceneRoom& room : rooms) {
        for (const Collision::SceneTarget& target : room.sceneTargets) {
            ids.push_back(static_cast<std::int32_t>(target.id));
        }
    }
    return ids;
}

// FNV-1a over the bytes of each value.
class StateHasher {
  public:
    template <typename T> void Add(const T& value)
    {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (const unsigned char byte : bytes) {
            hash = (hash ^ byte) * 16777619u;
        }
    }
    std::uint32_t hash = 2166136261u;
};

} // namespace

ReplayOutcome OutcomeOf(const Game::GameSnapshot& snapshot)
{
    ReplayOutcome outcome;
    outcome.hits = snapshot.hits;
    outcome.shots = snapshot.shots;
    outcome.targetsHit = static_cast<std::uint32_t>(snapshot.targetsHit);
    outcome.targets = static_cast<std::uint32_t>(snapshot.targets);
    outcome.started = snapshot.started;
    outcome.finished = snapshot.finished;
    outcome.seconds = snapshot.seconds;
    return outcome;
}

std::string ReplayFileName(const std::string& timestamp, std::uint32_t seed)
{
    // "YYYY-MM-DD HH:MM:SS" to "YYYYMMDD-HHMMSS".
    std::string stamp;
    for (const char c : timestamp) {
        if (c >= '0' && c <= '9') {
            stamp += c;
        } else if (c == ' ') {
            stamp += '-';
        }
    }
    return stamp + "-seed" + std::to_string(seed) + replayExtension;
}

GameWorld::GameWorld(Game::GameSession& session) : game(session)
{
    game.AddListener(*this);
    // One clock for the frames and the game: the game's runs on the frames' time
    // stamps, so a game stepped again from its recording keeps the same time.
    game.Clock().source = [this] { return now; };
}

GameWorld::~GameWorld()
{
    // The collision manager detaches whatever boxes the scene still holds as it
    // goes; the scene itself may be gone already at the end of the run.
    game.Clock().source = Game::GameClock::SteadySeconds;
    game.RemoveListener(*this);
}

std::uint32_t GameWorld::BuildRooms(const LevelRequest& request)
{
    // A level left standing goes first: the scene holds one level at a time.
    CleanUpCollision();
    Level::Scene::Instance().rooms.clear();
    oru::pcg::FloorGeneratorParameter parameter(request.ordinaryRooms, oru::pcg::GridTree);
    parameter.SetDimensions(oru::pcg::defaultMinWidth, oru::pcg::defaultMaxWidth, oru::pcg::defaultMinDepth,
                            oru::pcg::defaultMaxDepth, oru::pcg::defaultRoomHeight, oru::pcg::defaultRoomHeight);
    Level::SeedChoice choice;
    choice.randomSeed = !request.seed.has_value();
    choice.seed = request.seed;
    choice.printSeed = request.printSeed;
    Level::ConfigureSeed(parameter, choice);
    if (parameter.printSeed) {
        LogEvent(Level::SeedSetMessage(parameter.seed));
    }

    // The generator writes the seed it used back into parameter.
    const oru::pcg::FloorGenerator generator(parameter);
    LogEvent("Create Room Geometry");
    auto& rooms = Level::Scene::Instance().rooms;
    for (const oru::pcg::Room& room : generator.GetAllGeometry()) {
        rooms.push_back(BuildRoom(room));
    }
    // After every room has its own light: corridors, start and goal take their
    // neighbours' lights in place of theirs.
    Level::BorrowLights(rooms);
    if (parameter.printSeed) {
        LogEvent(Level::SeedUsedMessage(parameter.seed));
    }
    seed = parameter.seed;
    ordinaryRooms = request.ordinaryRooms;
    return seed;
}

void GameWorld::BuildCollision(const Collision::TargetBoxShapeSource& shapeOf)
{
    if (!collisionManager) {
        collisionManager = std::make_unique<Collision::CollisionManager>();
    }
    collisionManager->Init();
    Collision::AddCollisionToRooms(*collisionManager->world, SceneCollision(), shapeOf);
    const auto& rooms = Level::Scene::Instance().rooms;
    game.BeginLevel(LevelTargetIds(rooms), seed, rooms.size());
    PlacePlayer();

    replay = Replay{};
    replay.header.gameVersion = gameVersion;
    replay.header.seed = seed;
    replay.header.ordinaryRooms = ordinaryRooms;
    replay.header.lastFrame = lastFrame;
    replay.header.pausedTotal = game.Clock().PausedTotal();
    replay.header.freeFly = freeFly;
    replayName.clear();
    replayWritten = false;
}

std::uint32_t GameWorld::BuildLevel(const LevelRequest& request)
{
    const std::uint32_t used = BuildRooms(request);
    BuildCollision(TargetShapesFromFiles());
    return used;
}

void GameWorld::ClearLevel()
{
    KeepRecording();
    CleanUpCollision();
    Level::Scene::Instance().rooms.clear();
}

void GameWorld::CleanUpCollision()
{
    // Once released, nothing is left to release: at the end of the run the
    // scene may already be gone.
    if (!collisionManager || !collisionManager->world) {
        return;
    }
    // The level keeps its rooms until the next one or the end of the run, but its
    // boxes go with the world.
    Collision::ReleaseCollisionBoxes(SceneCollision());
    collisionManager->CleanUp();
}

void GameWorld::RestoreStart(const ReplayHeader& header)
{
    lastFrame = header.lastFrame;
    freeFly = header.freeFly;
    game.Clock().SetPausedTotal(header.pausedTotal);
}

void GameWorld::PlacePlayer()
{
    // A generated level always has a first room with a door; without a level the
    // player stands at the origin looking along +x.
    const auto& rooms = Level::Scene::Instance().rooms;
    const StartPose pose = rooms.empty() ? Renderer::OpenGL::StartPoseForDoor(glm::vec3(0.0f), -1)
                                         : Renderer::OpenGL::StartPoseForRoom(rooms.front().room);
    if (!camera) {
        camera = std::make_unique<Camera>(pose.position, glm::vec3(0.0f, 1.0f, 0.0f), pose.yaw,
                                          Renderer::OpenGL::startPitch, Renderer::OpenGL::SettingsFieldOfView());
    } else {
        camera->Reset(pose.position, pose.yaw);
    }
}

void GameWorld::Step(const FrameInput& input)
{
    ReplayRecord record;
    record.kind = ReplayRecord::Kind::Frame;
    record.time = input.time;
    record.held = HeldBits(input.held.forward, input.held.backward, input.held.left, input.held.right);

    now = input.time;
    currentFrame = static_cast<float>(input.time);
    deltaTime = currentFrame - lastFrame;
    lastFrame = currentFrame;
    gameTime = static_cast<float>(game.Clock().Seconds());
    // Without a collision world (a level being drawn only) the player stays.
    if (collisionManager && collisionManager->world && camera) {
        // The last frame's contacts are spent.
        collisionManager->collisionCallback.contacts.clear();
        TestPlayerCollision();
        MovePlayer(input.held);
    }
    MoveTargets();

    record.stateHash = StateHash();
    Record(record);
    // A game that finished in this frame is written with the frame that finished it.
    if (finishedInStep) {
        finishedInStep = false;
        WriteReplay();
    }
}

void GameWorld::Apply(const WorldEvent& event)
{
    switch (event.kind) {
    case WorldEvent::Kind::Look:
        if (!camera) {
            return;
        }
        camera->ApplyTurn(event.turn);
        break;
    case WorldEvent::Kind::Fire:
        if (!camera || !collisionManager || !collisionManager->world) {
            return;
        }
        game.Shoot(camera->position, collisionManager->Shoot(camera->position, camera->front));
        break;
    case WorldEvent::Kind::Pause:
        game.SetPaused(true);
        break;
    case WorldEvent::Kind::Resume:
        game.SetPaused(false);
        break;
    case WorldEvent::Kind::FreeFly:
        freeFly = !freeFly;
        break;
    case WorldEvent::Kind::ResetCounters:
        game.ResetCounters();
        break;
    }
    ReplayRecord record;
    record.kind = static_cast<ReplayRecord::Kind>(event.kind);
    if (event.kind == WorldEvent::Kind::Look) {
        record.yaw = event.turn.yaw;
        record.pitch = event.turn.pitch;
    }
    Record(record);
}

void GameWorld::TestPlayerCollision()
{
    // In free flight nothing is tested and the last contacts stay in force.
    if (!freeFly) {
        collisionManager->TestContacts(camera->position);
    }
}

void GameWorld::MovePlayer(const Collision::MovementKeys& held)
{
    // A finished game keeps the player where the goal room stopped it; looking
    // around and shooting still work.
    if (game.Finished() || game.Paused()) {
        return;
    }
    if (!freeFly) {
        game.ApplyOverlaps(collisionManager->TestOverlap(camera->position));
    }
    Collision::MovementInput input;
    input.position = camera->position;
    input.front = camera->front;
    input.right = camera->right;
    input.movementSpeed = camera->movementSpeed;
    input.deltaTime = deltaTime;
    input.keys = held;
    input.freeFly = freeFly;

    // The frame has just tested the player's place, so the first step uses those
    // contacts. Every further step tests again, and what it overlaps may start or
    // finish the game; a finish stops the movement there.
    bool firstStep = true;
    const auto test = [&](const glm::vec3& position) {
        if (firstStep) {
            firstStep = false;
            Collision::StepContacts first;
            first.normals = collisionManager->contactNormals;
            first.pushOut = collisionManager->contactPush;
            return first;
        }
        Collision::StepContacts contacts = collisionManager->TestStep(position, freeFly, !game.Finished());
        game.ApplyOverlaps(contacts.overlaps);
        contacts.halt = game.Finished();
        return contacts;
    };
    camera->position = Collision::MovePlayer(input, test);
}

void GameWorld::MoveTargets()
{
    for (Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        for (Collision::SceneTarget& target : room.sceneTargets) {
            target.motionOffset = target.Update(gameTime);
        }
    }
}

std::uint32_t GameWorld::StateHash() const
{
    StateHasher hasher;
    if (camera) {
        hasher.Add(camera->position);
        hasher.Add(camera->yaw);
        hasher.Add(camera->pitch);
    }
    const Game::GameSnapshot figures = game.Snapshot();
    hasher.Add(figures.hits);
    hasher.Add(figures.shots);
    hasher.Add(figures.targetsHit);
    hasher.Add(figures.started);
    hasher.Add(figures.finished);
    return hasher.hash;
}

void GameWorld::OnTargetHit(std::int32_t id)
{
    // A hit is registered by id; the target it belongs to lives in the scene.
    Collision::MarkFirstTargetHit(SceneCollision(), id);
}

void GameWorld::Record(const ReplayRecord& record)
{
    if (recording) {
        replay.records.push_back(record);
    }
}

Replay GameWorld::CurrentRecording() const
{
    Replay copy = replay;
    copy.header.gameVersion = gameVersion;
    copy.outcome = OutcomeOf(game.Snapshot());
    return copy;
}

void GameWorld::OnGameStarted()
{
    // Named now, so the history's line of a finished game can name its replay.
    replayName = ReplayFileName(Game::HistoryTimestamp(), seed);
    game.NameReplay(replayFolder.empty() || !recording ? std::string() : replayName);
}

void GameWorld::OnGameFinished(const Game::FinishRecord& /*record*/)
{
    // Only the frame loop's movement finishes a game; its frame is recorded
    // once it has been stepped.
    finishedInStep = true;
}

void GameWorld::KeepRecording()
{
    if (game.Started() && !replayWritten) {
        WriteReplay();
    }
}

void GameWorld::WriteReplay()
{
    replayWritten = true;
    if (replayFolder.empty() || !recording || replayName.empty()) {
        return;
    }
    const std::string path = replayFolder + "/" + replayName;
    std::string error;
    // The folder is made with the first replay, so a player who never plays
    // through the start plane never gets one.
    if (::mkdir(replayFolder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = std::strerror(errno);
    } else if (WriteReplayFile(path, CurrentRecording(), error)) {
        lastReplayPath = path;
        LogEvent("Replay written: " + path);
        return;
    }
    if (!warnedOnce) {
        warnedOnce = true;
        ReportError("WARNING: could not write the replay " + path + ": " + error);
    }
}

} // namespace oru::quor::World
