#pragma once

#include <memory>

struct GLFWwindow;

namespace oru::quor::Collision {
class CollisionManager;
}
namespace oru::quor::Renderer::OpenGL {
class Camera;
}
namespace oru::quor::Audio {
class GameSounds;
}

namespace oru::quor::App {

// The callbacks' only way to the renderer's camera and collision manager: shares
// filled once after the renderer is initialized. The renderer itself is the
// window's user pointer.
extern std::shared_ptr<Renderer::OpenGL::Camera> inputCamera;
extern std::shared_ptr<Collision::CollisionManager> inputCollisionManager;
// Hears F5's new level; null: silence.
extern Audio::GameSounds* inputSounds;

// GLFW callbacks; they run inside event polling, between two frames.
void FramebufferSizeCallback(GLFWwindow* window, int width, int height);
void CursorPositionCallback(GLFWwindow* window, double x, double y);
// The pointer entering the window reports where it is on the screen, not a
// movement: the next cursor position only becomes the camera's reference point.
void CursorEnterCallback(GLFWwindow* window, int entered);
void ScrollCallback(GLFWwindow* window, double xOffset, double yOffset);
// Only presses count; repeats and releases are ignored.
void KeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void MouseButtonCallback(GLFWwindow* window, int button, int action, int mods);

// Installs the callbacks in the order above, then hides and captures the cursor.
void InstallInputCallbacks(GLFWwindow* window);

} // namespace oru::quor::App
