#pragma once

#include "render/OpenGLRenderer.h"

namespace oru::quor::Renderer::OpenGL {

// Single steps of the renderer's start-up and of its level's life, for tests and
// benches that build only part of a renderer or rebuild one part.
class RendererSteps {
  public:
    explicit RendererSteps(OpenGLRenderer& target) : renderer(target) {}

    void InitGLFW() { renderer.InitGLFW(); }
    void InitGlew() { renderer.InitGlew(); }
    void CheckPictureSize() { renderer.CheckPictureSize(); }
    void ConfigureGlobalState() { renderer.ConfigureGlobalState(); }
    void InitShaders() { renderer.InitShaders(); }
    void CreateGeometry() { renderer.CreateGeometry(); }
    void CreateDebugGeometry() { renderer.CreateDebugGeometry(); }
    void CreateCollisionManager() { renderer.CreateCollisionManager(); }
    void CreateScreenQuad() { renderer.CreateScreenQuad(); }
    void CreateScreenFramebuffer() { renderer.CreateScreenFramebuffer(); }
    void CreateSkybox() { renderer.CreateSkybox(); }
    void InitCamera() { renderer.InitCamera(); }
    void CreateHud() { renderer.CreateHud(); }
    void InitCollision() { renderer.InitCollision(); }
    void DrawStartScreen() { renderer.DrawStartScreen(); }
    void WarmUpDrawing() { renderer.WarmUpDrawing(); }

  private:
    OpenGLRenderer& renderer;
};

} // namespace oru::quor::Renderer::OpenGL
