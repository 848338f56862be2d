#pragma once

#include "render/OpenGLRenderer.h"

#include <memory>

namespace oru::quor::Renderer::OpenGL {

// The renderer's parts, its frame's probes and single steps of its start-up and
// of its level's life, for tests and benches that build only part of a renderer,
// rebuild one part, look inside or measure. The game reaches none of these.
class RendererParts {
  public:
    explicit RendererParts(OpenGLRenderer& target)
        : window(target.window), shaders(target.shaders), screenTarget(target.screenTarget),
          shadowMaps(target.shadowMaps), sceneDrawing(target.sceneDrawing), wayMarks(target.wayMarks),
          impactMarks(target.impactMarks), probes(target.probes), renderScale(target.renderScale), renderer(target)
    {
    }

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

    GameWindow& window;
    ProgramTable& shaders;
    ScreenTarget& screenTarget;
    ShadowMaps& shadowMaps;
    SceneDrawing& sceneDrawing;
    WayMarkDrawing& wayMarks;
    Game::ImpactMarks& impactMarks;
    FrameProbes& probes;
    RenderScale& renderScale;

  private:
    OpenGLRenderer& renderer;
};

} // namespace oru::quor::Renderer::OpenGL
