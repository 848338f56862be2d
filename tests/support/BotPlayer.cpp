#include "support/BotPlayer.h"

#include "app/InputBindings.h"
#include "app/KeyBindings.h"
#include "game/GameSession.h"
#include "level/Scene.h"
#include "world/Camera.h"
#include "support/RendererParts.h"

#include <GLFW/glfw3.h>

#include <cmath>

namespace oru::quor::Testing {

namespace {

constexpr float radiansToDegrees = 57.2957795f;
// A wall rubbed along or a target in the way costs frames; beyond this many times
// the straight walk's frames something is wrong.
constexpr int walkBudgetFactor = 4;
constexpr int walkBudgetSlack = 40;
// Shots reach 25; the box's near face is closer than its centre, and a little is
// kept for rounding.
constexpr float shootingReach = 22.0f;
// Another target in the way is likely to stay there; from the walkway nothing is.
constexpr int shotsFromHere = 2;
constexpr int shotsFromSpot = 5;
// A camera on a wall's plane counts as inside: the wall's room ends there.
constexpr float floorPlanTolerance = 1e-3f;

} // namespace

// The world's own input: frames with the movement keys held, turns by the
// angles between where the eye looks and where it should.
class WorldHands : public BotHands {
  public:
    explicit WorldHands(World::GameWorld& gameWorld) : world(gameWorld) {}

    void Frame(double clock, const std::set<int>& heldKeys) override
    {
        const auto held = [&heldKeys](int key) { return heldKeys.count(key) != 0; };
        world.Step({clock, {held(GLFW_KEY_W), held(GLFW_KEY_S), held(GLFW_KEY_A), held(GLFW_KEY_D)}});
    }
    void Look(float yaw, float pitch) override
    {
        const Renderer::OpenGL::Camera& eye = world.Player();
        world.Apply({World::WorldEvent::Kind::Look, {WrapDegrees(yaw - eye.yaw), pitch - eye.pitch}});
    }
    void Click() override { world.Apply({World::WorldEvent::Kind::Fire, {}}); }
    void PressKey(int key) override
    {
        if (key == GLFW_KEY_F2) {
            world.Apply({World::WorldEvent::Kind::ResetCounters, {}});
        }
    }
    const Renderer::OpenGL::Camera& Eye() const override { return world.Player(); }
    bool Finished() const override { return world.Session().Finished(); }
    double LastFrame() const override { return world.CurrentFrame(); }

  private:
    World::GameWorld& world;
};

float WrapDegrees(float degrees)
{
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees <= -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

BotPlayer::BotPlayer(World::GameWorld& world, float secondsPerFrame)
    : hands(std::make_unique<WorldHands>(world)), frameTime(secondsPerFrame), rooms(Rooms())
{
    clock = hands->LastFrame();
}

BotPlayer::~BotPlayer() = default;

std::vector<oru::pcg::Room> BotPlayer::Rooms() const
{
    std::vector<oru::pcg::Room> records;
    for (const auto& sceneRoom : Level::Scene::Instance().rooms) {
        records.push_back(sceneRoom.room);
    }
    return records;
}

void BotPlayer::Frame()
{
    clock += frameTime;
    hands->Frame(clock, heldKeys);
    ++frames;
    const glm::vec3 position = hands->Eye().position;
    if (!InsideFloorPlan(rooms, position, floorPlanTolerance)) {
        if (framesOutside++ == 0) {
            firstOutside = position;
        }
    }
}

void BotPlayer::Look(float yaw, float pitch)
{
    hands->Look(yaw, pitch);
}

void BotPlayer::PressKey(int key)
{
    hands->PressKey(key);
}

void BotPlayer::Click()
{
    hands->Click();
    ++clicks;
}

void BotPlayer::HoldFor(const std::set<int>& keys, int frameCount)
{
    heldKeys = keys;
    for (int i = 0; i < frameCount; ++i) {
        Frame();
    }
    heldKeys.clear();
}

bool BotPlayer::WalkTo(const glm::vec3& point)
{
    const auto& camera = hands->Eye();
    const float reach = camera.movementSpeed * frameTime;
    const float tolerance = reach / 2.0f + 0.05f;
    const glm::vec3 flat(1.0f, 0.0f, 1.0f);
    const float distance = glm::length((point - camera.position) * flat);
    const int budget = static_cast<int>(std::ceil(distance / reach)) * walkBudgetFactor + walkBudgetSlack;

    for (int frame = 0; frame < budget; ++frame) {
        if (hands->Finished()) {
            heldKeys.clear();
            return true;
        }
        const glm::vec3 offset = (point - camera.position) * flat;
        if (glm::length(offset) <= tolerance) {
            heldKeys.clear();
            return true;
        }
        Look(std::atan2(offset.z, offset.x) * radiansToDegrees, 0.0f);
        heldKeys = {GLFW_KEY_W};
        Frame();
    }
    heldKeys.clear();
    const glm::vec3 at = camera.position;
    failure = "could not walk from (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ") to (" +
              std::to_string(point.x) + ", " + std::to_string(point.z) + ")";
    return false;
}

bool BotPlayer::ShootFromHere(std::size_t room, std::size_t target, int attempts)
{
    const auto& sceneTarget = Level::Scene::Instance().rooms.at(room).sceneTargets.at(target);
    for (int shot = 0; shot < attempts && !sceneTarget.hit; ++shot) {
        if (shot > 0) {
            Frame(); // the swing may clear the way
        }
        // The box is where the shot will find it: it moved at the last frame and
        // stays until the next.
        const glm::vec3 aim = sceneTarget.collisionBoxes.front()->GetCurrentPosition();
        const glm::vec3 offset = aim - hands->Eye().position;
        const float yaw = std::atan2(offset.z, offset.x) * radiansToDegrees;
        const float pitch = std::atan2(offset.y, std::hypot(offset.x, offset.z)) * radiansToDegrees;
        Look(yaw, pitch);
        Click();
    }
    return sceneTarget.hit;
}

bool BotPlayer::Shoot(const BotStep& step)
{
    const auto& sceneTarget = Level::Scene::Instance().rooms.at(step.room).sceneTargets.at(step.target);
    if (sceneTarget.hit) {
        return true; // a shot at another target found this one first
    }
    const float distance =
        glm::distance(sceneTarget.collisionBoxes.front()->GetCurrentPosition(), hands->Eye().position);
    if (distance <= shootingReach && ShootFromHere(step.room, step.target, shotsFromHere)) {
        return true;
    }
    if (!WalkTo(step.point)) {
        return false;
    }
    if (!ShootFromHere(step.room, step.target, shotsFromSpot)) {
        failure = "target " + std::to_string(step.target) + " of room " + std::to_string(step.room) + " not hit";
        return false;
    }
    return WalkTo(step.back);
}
bool BotPlayer::Play(const std::vector<BotStep>& route)
{
    for (const BotStep& step : route) {
        const bool done = step.kind == BotStep::Kind::Walk ? WalkTo(step.point) : Shoot(step);
        if (!done) {
            return false;
        }
        if (hands->Finished()) {
            break;
        }
    }
    return true;
}

} // namespace oru::quor::Testing
