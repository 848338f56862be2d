/*
 * Stores one pointer in each place that plays sounds, so a call with null disconnects them
 * together.
 */
#include "app/SoundHookup.h"

#include "app/InputBindings.h"
#include "collision/CollisionManager.h"
#include "collision/GameStats.h"
#include "render/OpenGLRenderer.h"

namespace oru::quor::App {

void ConnectSounds(Renderer::OpenGL::OpenGLRenderer& renderer, Audio::GameSounds* sounds)
{
    renderer.sounds = sounds;
    // Without a collision manager this step is skipped.
    if (renderer.collisionManager) {
        renderer.collisionManager->sounds = sounds;
    }
    Collision::GameStats::Instance().sounds = sounds;
    inputSounds = sounds;
}

} // namespace oru::quor::App
