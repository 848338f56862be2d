#pragma once

#include "app/GameContext.h"
#include "config/Settings.h"
#include "game/GameHistory.h"
#include "game/GameSession.h"
#include "render/OpenGLRenderer.h"
#include "world/GameWorld.h"

#include <string>
#include <utility>

namespace oru::quor::Testing {

// A game wired as main wires it: the game's rules, the world they are played in,
// the renderer that draws it, and the context the input reaches. Touches no GL
// until the renderer is initialized.
struct TestGame {
    explicit TestGame(std::string historyPath = Game::historyFileName) : game(std::move(historyPath)) {}

    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    Game::GameSession game;
    World::GameWorld world{game};
    Renderer::OpenGL::OpenGLRenderer renderer{world};
    App::GameContext context{Settings::Instance(), game, world, renderer};
};

} // namespace oru::quor::Testing
