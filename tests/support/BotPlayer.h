#pragma once

#include "support/BotRoute.h"

#include "world/Camera.h"

#include <glm/glm.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace oru::quor::App {
struct GameContext;
}
namespace oru::quor::World {
class GameWorld;
}

namespace oru::quor::Testing {

// The same angle within (-180, 180], in degrees.
float WrapDegrees(float degrees);

// What the scripted player acts through: a frame on its clock with movement
// keys held (GLFW key codes), a turn of the view to angles, a click, a key.
class BotHands {
  public:
    virtual ~BotHands() = default;
    virtual void Frame(double clock, const std::set<int>& heldKeys) = 0;
    virtual void Look(float yaw, float pitch) = 0;
    virtual void Click() = 0;
    virtual void PressKey(int key) = 0;
    virtual const Renderer::OpenGL::Camera& Eye() const = 0;
    virtual bool Finished() const = 0;
    // The clock of the last frame.
    virtual double LastFrame() const = 0;
};

// A scripted player on a clock of its own.
class BotPlayer {
  public:
    // Plays the window's game: the renderer's real frames, acting only the way a
    // person does: keys and mouse buttons through the installed callbacks, mouse
    // look as cursor positions, and the movement keys held through the frame's
    // input. frameTime is the seconds every frame takes on the bot's clock.
    // (BotWindowHands.cpp, with the window's test support.)
    BotPlayer(App::GameContext& context, float frameTime);
    // Plays the world alone, without a window: its frames stepped with the held
    // keys, turns and shots as the world's events.
    BotPlayer(World::GameWorld& world, float frameTime);
    ~BotPlayer();

    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    // Plays the route step by step. False, with failure set, when a step cannot
    // be done within its frame budget.
    bool Play(const std::vector<BotStep>& route);

    // Walks towards point until it is within one frame's reach, or the game has
    // finished and movement stopped.
    bool WalkTo(const glm::vec3& point);
    // Aims at the target's box where it is now and clicks, until the target is hit:
    // from here when it is in reach, else (or when another target is in the way)
    // from the step's point, walking back afterwards.
    bool Shoot(const BotStep& step);
    // Up to attempts clicks at the target from where the player stands; true once it is hit.
    bool ShootFromHere(std::size_t room, std::size_t target, int attempts);
    // Turns the view to yaw and pitch (degrees) with one cursor movement.
    void Look(float yaw, float pitch);
    // Holds the movement keys for a number of frames.
    void HoldFor(const std::set<int>& keys, int frameCount);
    void PressKey(int key);
    void Click();
    // One frame on the bot's clock; checks where the camera ended up.
    void Frame();

    std::vector<oru::pcg::Room> Rooms() const;

    int frames = 0;
    int clicks = 0;
    // Frames that ended with the camera outside every room of the floor.
    int framesOutside = 0;
    glm::vec3 firstOutside{0.0f};
    std::string failure;

  private:
    std::unique_ptr<BotHands> hands;
    float frameTime;
    double clock = 0.0;
    std::set<int> heldKeys;
    std::vector<oru::pcg::Room> rooms;
};

} // namespace oru::quor::Testing
