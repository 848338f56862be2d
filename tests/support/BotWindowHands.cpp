#include "support/BotPlayer.h"

#include "app/GameContext.h"
#include "app/InputBindings.h"
#include "app/KeyBindings.h"
#include "game/GameSession.h"
#include "render/OpenGLRenderer.h"
#include "world/GameWorld.h"

#include <GLFW/glfw3.h>

#include <cmath>

namespace oru::quor::Testing {

namespace {

// A person at the window: the installed callbacks for keys, clicks and the
// cursor, the renderer's real frames with the held keys as its frame input.
class WindowHands : public BotHands {
  public:
    explicit WindowHands(App::GameContext& gameContext) : context(gameContext), renderer(gameContext.renderer)
    {
        clock = context.world.CurrentFrame();
        // A key held plays the action it is bound to, as the player's keyboard does.
        renderer.SetFrameInput([this] { return clock; },
                               [this](World::Action action) {
                                   const std::optional<int> key =
                                       App::KeyCodeOfName(World::BindingOf(action).defaultKeys);
                                   return key && heldKeys != nullptr && heldKeys->count(*key) != 0;
                               });
        // The window takes the focus, as a player's does, which captures the cursor;
        // the first cursor event then only takes the reference point.
        App::HandleFocus(context, true);
        const auto& camera = *renderer.PlayerCamera();
        App::HandleCursorPosition(context, camera.lastX, camera.lastY);
    }
    ~WindowHands() override { renderer.SetFrameInput(nullptr, nullptr); }

    void Frame(double frameClock, const std::set<int>& held) override
    {
        clock = frameClock;
        heldKeys = &held;
        renderer.RenderFrame();
        heldKeys = nullptr;
    }
    void Look(float yaw, float pitch) override
    {
        const auto& camera = *renderer.PlayerCamera();
        const float sensitivity = camera.mouseSensitivity;
        const double x = camera.lastX + WrapDegrees(yaw - camera.yaw) / sensitivity;
        // Screen y grows downwards: moving the mouse up raises the pitch.
        const double y = camera.lastY - (pitch - camera.pitch) / sensitivity;
        App::HandleCursorPosition(context, x, y);
    }
    void Click() override { App::HandleMouseButton(context, GLFW_MOUSE_BUTTON_LEFT); }
    void PressKey(int key) override { App::HandleKey(context, key, 0); }
    const Renderer::OpenGL::Camera& Eye() const override { return *renderer.PlayerCamera(); }
    bool Finished() const override { return context.game.Finished(); }
    double LastFrame() const override { return clock; }

  private:
    App::GameContext& context;
    Renderer::OpenGL::OpenGLRenderer& renderer;
    double clock = 0.0;
    const std::set<int>* heldKeys = nullptr;
};

} // namespace

BotPlayer::BotPlayer(App::GameContext& context, float secondsPerFrame)
    : hands(std::make_unique<WindowHands>(context)), frameTime(secondsPerFrame), rooms(Rooms())
{
    clock = hands->LastFrame();
}

} // namespace oru::quor::Testing
