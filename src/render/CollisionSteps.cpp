#include "render/OpenGLRenderer.h"

namespace oru::quor::Renderer::OpenGL {

void OpenGLRenderer::CreateCollisionManager()
{
    // The collision world is built here from the level, once it exists.
}

void OpenGLRenderer::InitCollision()
{
    // The new level's walls, doors, start plane, goal room and targets enter the
    // collision world here.
}

} // namespace oru::quor::Renderer::OpenGL
