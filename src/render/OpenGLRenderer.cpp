#include "render/OpenGLRenderer.h"

#include "tools/Log.h"

namespace oru::quor::Renderer::OpenGL {

OpenGLRenderer::OpenGLRenderer()
{
    LogEvent("OpenGL Renderer default constructor");
}

OpenGLRenderer::~OpenGLRenderer()
{
    LogEvent("OpenGL Renderer destructor");
}

void OpenGLRenderer::SetWindowTitle(std::string title)
{
    windowTitle = std::move(title);
}

void OpenGLRenderer::Initialize()
{
    LogEvent("OpenGL Renderer Initialize");
}

void OpenGLRenderer::Render()
{
    LogEvent("OpenGL Renderer Render()");
    LogEvent("Ending Rendering");
}

} // namespace oru::quor::Renderer::OpenGL
