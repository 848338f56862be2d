#include "render/OpenGLRenderer.h"

#include "audio/GameSounds.h"
#include "collision/CollisionManager.h"
#include "collision/Movement.h"
#include "config/Settings.h"
#include "hud/Menu.h"
#include "world/Camera.h"
#include "tools/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cmath>

namespace oru::quor::Renderer::OpenGL {

namespace {

// Wall-clock seconds since the last mark; with fencing on, after the GL work
// queued so far is done.
class PassClock {
  public:
    explicit PassClock(bool fenced) : fence(fenced) {}
    double Lap()
    {
        if (!fence) {
            return 0.0;
        }
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - mark).count();
        mark = now;
        return seconds;
    }

  private:
    bool fence;
    std::chrono::steady_clock::time_point mark = std::chrono::steady_clock::now();
};

} // namespace

void OpenGLRenderer::Render()
{
    LogEvent("OpenGL Renderer Render()");
    if (!window.ShouldClose()) {
        RenderFirstFrame();
    }
    while (!window.ShouldClose()) {
        RenderFrame();
    }
    LogEvent("Ending Rendering");
    CleanUpCollision();
}

void OpenGLRenderer::RenderFrame()
{
    MeasureFrame();
    FollowWindowSize();
    FrameState frame = FrameState::FromSettings(Settings::Instance());
    StepWorld(frame);
    UpdateSounds(frame);
    // The shadow pass leaves out rooms the camera cannot see, so the camera's
    // matrices come first; nothing before the scene pass uses them otherwise.
    ComputeCameraMatrices(frame);
    // Behind the menu nothing in the level moves: the last scene picture is shown
    // again until a setting or the window's size changes what it would show.
    if (stillScene.Keeps(frame, game.Paused(), screenTarget.Width(), screenTarget.Height())) {
        ShowStillScene(frame);
        return;
    }
    // The window's own pixels are all covered by the present, and its depth is
    // never read: clearing them cost 2 ms a frame for nothing. The passes that
    // follow test depth; the present turns it off again.
    glEnable(GL_DEPTH_TEST);
    ComputeLightOffset(frame);
    sceneDrawing.FindRoomsInView(frame, probes.renderEveryShadowMap);
    PassClock clock(probes.fencePasses);
    RenderShadowMaps(frame);
    const double shadowSeconds = clock.Lap();
    BeginScenePass();
    sceneDrawing.SetFrameUniforms(frame);
    sceneDrawing.DrawRooms(frame, shadowMaps, screenTarget, debugDrawing, probes.renderEveryShadowMap);
    CountShadowMaps();
    wayMarks.Draw(frame, shaders.at(ShaderProgram::Simple));
    sceneDrawing.DrawHitMarkers(frame, game.HitMarkers(), hitMarkerModel);
    DrawImpactMarks(frame);
    sceneDrawing.DrawLightMarkers(frame, debugLightModel);
    const double sceneSeconds = clock.Lap();
    sceneDrawing.DrawSkybox(frame);
    const double skyboxSeconds = clock.Lap();
    PresentScreen();
    // Over the presented picture, so it stays sharp whatever the render scale.
    DrawDebugOverlay(frame);
    DrawHud(frame);
    EndFrame();
    const double presentSeconds = clock.Lap();
    if (probes.fencePasses) {
        probes.passTimes.shadow = shadowSeconds;
        probes.passTimes.scene = sceneSeconds;
        probes.passTimes.skybox = skyboxSeconds;
        probes.passTimes.present = presentSeconds;
    }
}

void OpenGLRenderer::MeasureFrame()
{
    const auto now = std::chrono::steady_clock::now();
    // A frame that only showed the still scene says nothing of what drawing costs.
    if (lastFrameStart != std::chrono::steady_clock::time_point{} && !lastFrameStill) {
        renderScale.Observe(std::chrono::duration<double>(now - lastFrameStart).count());
    }
    lastFrameStart = now;
    lastFrameStill = false;
}

void OpenGLRenderer::ShowStillScene(const FrameState& frame)
{
    lastFrameStill = true;
    PresentScreen();
    DrawDebugOverlay(frame);
    DrawHud(frame);
    EndFrame();
}

void OpenGLRenderer::FollowWindowSize()
{
    // A minimised window has no pixels: the last picture is kept until it comes back.
    if (window.framebuffer.width <= 0 || window.framebuffer.height <= 0) {
        return;
    }
    // Beyond what the driver draws, the picture covers the window's top left part;
    // the size saved is one the next start accepts.
    const PictureSize wanted = ClampedPicture(window.framebuffer, window.largestPictureSide);
    const PictureSize scene = ScenePicture(wanted);
    if (wanted.width == window.picture.width && wanted.height == window.picture.height &&
        scene.width == screenTarget.Width() && scene.height == screenTarget.Height()) {
        return;
    }
    // A resized target holds no picture until the scene is drawn again.
    stillScene.Forget();
    if (!screenTarget.Resize(scene.width, scene.height)) {
        ReportError("ERROR: the picture cannot take the window's size " + std::to_string(wanted.width) + "x" +
                    std::to_string(wanted.height) + ", it keeps " + std::to_string(window.picture.width) + "x" +
                    std::to_string(window.picture.height));
        const PictureSize kept = ScenePicture(window.picture);
        screenTarget.Resize(kept.width, kept.height);
        window.framebuffer = window.picture;
        return;
    }
    if (wanted.width != window.framebuffer.width || wanted.height != window.framebuffer.height) {
        ReportError("WARNING: the window's " + std::to_string(window.framebuffer.width) + "x" +
                    std::to_string(window.framebuffer.height) + " pixels are more than can be drawn; the picture is " +
                    std::to_string(wanted.width) + "x" + std::to_string(wanted.height));
    }
    window.picture = wanted;
    if (world.HasPlayer()) {
        world.Player().SetPictureSize(wanted.width, wanted.height);
    }
    // A normal end saves the size the window has then.
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::ScreenWidth] = static_cast<std::uint32_t>(wanted.width);
    settings.intSettings[IntSetting::ScreenHeight] = static_cast<std::uint32_t>(wanted.height);
}

PictureSize OpenGLRenderer::ScenePicture(const PictureSize& windowPicture)
{
    const Settings& settings = Settings::Instance();
    renderScale.Configure(settings.floatSettings.at(FloatSetting::RenderScale),
                          settings.intSettings.at(IntSetting::TargetFps));
    return ScaledSize(windowPicture, renderScale.Current());
}

void OpenGLRenderer::StepWorld(FrameState& frame)
{
    if (frameDriver) {
        frameDriver(world);
    } else {
        // F7 flips the run's switch; the world takes it as the player's act,
        // between frames, so a replay of the game flies where this one flew.
        if (frame.freeFly != world.FreeFly()) {
            world.Apply({World::WorldEvent::Kind::FreeFly, {}});
        }
        World::FrameInput input;
        input.time = timeSource ? timeSource() : glfwGetTime();
        if (actionHeld) {
            input.held = {actionHeld(World::Action::MoveForward), actionHeld(World::Action::MoveBack),
                          actionHeld(World::Action::MoveLeft), actionHeld(World::Action::MoveRight)};
        }
        world.Step(input);
    }
    frame.currentFrame = world.CurrentFrame();
    frame.gameTime = world.GameTime();
    frame.freeFly = world.FreeFly();
}

void OpenGLRenderer::UpdateSounds(const FrameState& frame)
{
    if (sounds == nullptr) {
        return;
    }
    // Only walking on the floor makes steps: not flying, not standing in the goal room.
    const bool walking = !frame.freeFly && !game.Finished() && !game.Paused();
    const Camera& eye = world.Player();
    sounds->Update({eye.position, eye.front, eye.up}, walking);
}

void OpenGLRenderer::ComputeLightOffset(FrameState& frame)
{
    frame.lightOffset = glm::vec3(0.0f);
    if (frame.animateLights) {
        const float angle = 2.0f * frame.gameTime;
        frame.lightOffset = glm::vec3(5.0f * std::sin(angle), 0.0f, 5.0f * std::cos(angle));
    }
}

void OpenGLRenderer::ComputeCameraMatrices(FrameState& frame)
{
    const Camera& eye = world.Player();
    frame.view = eye.GetViewMatrix();
    frame.projection = eye.GetProjectionMatrix();
    frame.eye = eye.position;
}

void OpenGLRenderer::RenderShadowMaps(const FrameState& frame)
{
    shadowMaps.RenderFrame(frame, shaders.at(ShaderProgram::ShadowsDepth).Id(),
                           shaders.at(ShaderProgram::ShadowsDepthFace).Id(), sceneDrawing.RoomsInView(),
                           sceneDrawing.DrawOrder(), sceneDrawing.Portals(), probes.renderEveryShadowMap);
}

void OpenGLRenderer::CountShadowMaps()
{
    // After the scene pass, which renders the maps of rooms the pool had none for.
    const ShadowMaps::PassCounts& counts = shadowMaps.FrameCounts();
    probes.passTimes.shadowMapsRendered = counts.maps;
    probes.passTimes.shadowFacesRendered = counts.faces;
    probes.passTimes.shadowFacesPrepared = counts.preparedFaces;
}

void OpenGLRenderer::BeginScenePass()
{
    screenTarget.BeginPass();
}

void OpenGLRenderer::DrawImpactMarks(const FrameState& frame)
{
    // By the game's time: marks do not fade while the menu pauses the game.
    impactMarks.Update(frame.gameTime);
    impactMarkDrawing.Draw(frame, impactMarks);
}

void OpenGLRenderer::DrawDebugOverlay(const FrameState& frame)
{
    const Settings& settings = Settings::Instance();
    const Hud::CrosshairRgb rgb = Hud::CrosshairColour(settings.intSettings.at(IntSetting::CrosshairColour));
    const glm::vec3 colour(rgb.r, rgb.g, rgb.b);
    const int size = static_cast<int>(settings.intSettings.at(IntSetting::CrosshairSize));
    const Resources::Shader& simple = shaders.at(ShaderProgram::Simple);
    debugDrawing.DrawCrosshair(simple, window.picture, colour, size);
    // A hit registered since the last frame shows at once, in the crosshair's colour.
    const Hud::HudState::HitMark mark = hud.state.CurrentHitMark(frame.currentFrame);
    if (mark != Hud::HudState::HitMark::None) {
        debugDrawing.DrawHitMark(simple, colour, size, mark == Hud::HudState::HitMark::RepeatHit);
    }
}

void OpenGLRenderer::PresentScreen()
{
    // Texel for texel at the window's size; filtered up from a smaller picture.
    const bool scaled = screenTarget.Width() != window.picture.width || screenTarget.Height() != window.picture.height;
    // The picture covers the window but where the window is larger than the
    // driver draws; only then is there anything left to clear.
    const bool uncovered =
        window.framebuffer.width > window.picture.width || window.framebuffer.height > window.picture.height;
    if (uncovered) {
        screenTarget.ClearWindow();
    }
    if (scaled && probes.blitScaledPicture) {
        screenTarget.Blit(window.picture.width, window.picture.height);
        return;
    }
    shaders.at(ShaderProgram::Screen).Use();
    screenTarget.Present(window.picture.width, window.picture.height);
}

void OpenGLRenderer::EndFrame()
{
    window.SwapAndPoll();
}

} // namespace oru::quor::Renderer::OpenGL
