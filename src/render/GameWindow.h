#pragma once

#include <string>

struct GLFWwindow;

namespace oru::quor::Renderer::OpenGL {

// The picture's size in pixels: the configured window size when the window
// opens, then the window's framebuffer size whenever that changes (the frame
// follows it). The off-screen target, the viewport of the scene pass and the
// crosshair all measure against it.
struct PictureSize {
    int width = 0;
    int height = 0;
};

// The GLFW window and its context, and the hookup of input to it: the renderer
// as user pointer, polling keys, swapping and polling events. Terminates GLFW
// when it goes; declared first in the renderer, so it goes after every owner of
// GL objects, which still need the context to free them.
class GameWindow {
  public:
    GameWindow() = default;
    ~GameWindow();

    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Initializes GLFW and opens the window at the configured size with an
    // OpenGL 3.3 core context made current, userPointer set as the window's user
    // pointer. Ends the process (exit code 1) when GLFW or the window fails.
    void Open(const std::string& title, void* userPointer);
    void SetTitle(const std::string& title);
    bool ShouldClose() const;
    // Shows the frame and takes the input that came in meanwhile; the input
    // callbacks run in here.
    void SwapAndPoll();

    // The size the GL driver can draw into here, or the reason it cannot (empty
    // when it can). Needs a current context. Also keeps the driver's limit in
    // largestPictureSide.
    std::string PictureSizeProblem();

    GLFWwindow* handle = nullptr;
    PictureSize picture;
    // The window's framebuffer as GLFW last reported it: the picture's size at
    // first, then whatever the player resizes the window to.
    PictureSize framebuffer;
    // The longest side a picture may have: what the driver draws into and the
    // settings accept. A larger window gets a picture of this size.
    int largestPictureSide = 16384;
};

// size with each side cut to largest (and at least 1): the part of a window
// the picture can cover.
PictureSize ClampedPicture(const PictureSize& size, int largest);

// The window size to open: the wanted size with each side cut to the screen's
// (a window larger than its monitor is slow to show, and its size would be
// saved and opened again). A screen of no size leaves the wanted size.
PictureSize FittedToScreen(const PictureSize& wanted, const PictureSize& screen);

// Why a picture of width x height cannot be drawn by a driver whose largest
// texture and renderbuffer sides are maxTexture and maxRenderbuffer; empty when
// it can.
std::string PictureSizeProblem(const PictureSize& picture, int maxTexture, int maxRenderbuffer);

} // namespace oru::quor::Renderer::OpenGL
