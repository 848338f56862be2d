#pragma once

#include "support/BotRoute.h"

#include "app/GameContext.h"
#include "render/OpenGLRenderer.h"

#include <glm/glm.hpp>

#include <set>
#include <string>
#include <vector>

namespace oru::quor::Testing {

// A scripted player. It runs the renderer's real frames on a clock of its own and
// acts only the way a person does: keys and mouse buttons through the installed
// callbacks, mouse look as cursor positions, and the movement keys held through
// the renderer's key poller.
class BotPlayer {
  public:
    // frameTime is the seconds every frame takes on the bot's clock.
    BotPlayer(App::GameContext& context, float frameTime);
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
    App::GameContext& context;
    Renderer::OpenGL::OpenGLRenderer& renderer;
    float frameTime;
    double clock = 0.0;
    std::set<int> heldKeys;
    std::vector<oru::pcg::Room> rooms;
};

} // namespace oru::quor::Testing
