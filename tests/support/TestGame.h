#pragma once

#include "app/GameContext.h"
#include "config/Settings.h"
#include "game/GameHistory.h"
#include "game/GameSession.h"
#include "render/OpenGLRenderer.h"

#include <string>
#include <utility>

namespace oru::quor::Testing {

// A game wired as main wires it: the game's rules, the renderer that plays them,
// and the context the input reaches. Touches no GL until the renderer is
// initialized.
struct TestGame {
    explicit TestGame(std::string historyPath = Game::historyFileName) : game(std::move(historyPath)) {}

    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    Game::GameSession game;
    Renderer::OpenGL::OpenGLRenderer renderer{game};
    App::GameContext context{Settings::Instance(), game, renderer};
};

} // namespace oru::quor::Testing
