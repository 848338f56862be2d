#pragma once

namespace oru::quor::Renderer::OpenGL {
class OpenGLRenderer;
}
namespace oru::quor::Audio {
class GameSounds;
}

namespace oru::quor::App {

// Lets the game's events reach sounds (null: silence): the frame loop, the
// collision manager's shots, the start and finish, and F5. Call after the
// renderer is initialized, and with null before sounds goes.
void ConnectSounds(Renderer::OpenGL::OpenGLRenderer& renderer, Audio::GameSounds* sounds);

} // namespace oru::quor::App
