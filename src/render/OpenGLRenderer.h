#pragma once

#include "oru/pcg/LevelBoundingBox.h"

#include <string>

struct GLFWwindow;

namespace oru::quor::Renderer::OpenGL {

// The one renderer: window, context, GL objects, camera, collision world and frame loop.
class OpenGLRenderer {
public:
    OpenGLRenderer();
    ~OpenGLRenderer();

    OpenGLRenderer(const OpenGLRenderer&) = delete;
    OpenGLRenderer& operator=(const OpenGLRenderer&) = delete;

    void SetWindowTitle(std::string title);
    void Initialize();
    void Render();

    std::string windowTitle;
    oru::pcg::LevelBoundingBox levelBoundingBox;
    GLFWwindow* window = nullptr;
};

} // namespace oru::quor::Renderer::OpenGL
