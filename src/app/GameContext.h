#pragma once

namespace oru::quor {
class Settings;
}
namespace oru::quor::Game {
class GameSession;
}
namespace oru::quor::Renderer::OpenGL {
class OpenGLRenderer;
}
namespace oru::quor::Audio {
class GameSounds;
}
namespace oru::quor::World {
class GameWorld;
}

namespace oru::quor::App {

// What the input reaches, built once in main and handed to the window as its
// user pointer: the player's settings, the game's rules, the world the player
// acts in, the renderer with its HUD and menu, and the sounds while they play.
// Everything it refers to outlives the window's callbacks.
struct GameContext {
    Settings& settings;
    Game::GameSession& game;
    World::GameWorld& world;
    Renderer::OpenGL::OpenGLRenderer& renderer;
    // Whose volume the settings turn; null before the sound is on and after it is off.
    Audio::GameSounds* sounds = nullptr;
    // Set once the window has had the focus: only then does losing it pause the game.
    bool hadFocus = false;
};

} // namespace oru::quor::App
