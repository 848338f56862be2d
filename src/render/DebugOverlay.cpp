#include "render/OpenGLRenderer.h"

#include "config/Settings.h"

#include <GL/glew.h>

#include <array>

namespace oru::quor::Renderer::OpenGL {

namespace {

// Crosshair in pixels of the configured picture size.
constexpr float armGap = 4.0f;
constexpr float armLength = 10.0f;
constexpr float dotSize = 4.0f;
constexpr float lineWidth = 2.0f;
// Just inside the near plane: nothing in the scene covers the crosshair, and its
// depth keeps the sky (drawn afterwards at the far plane) from painting over it.
constexpr float overlayDepth = -0.999f;
const glm::vec3 crosshairColour(1.0f, 0.0f, 0.0f);

void UploadPositions(std::uint32_t& vao, std::uint32_t& vbo, const float* data, GLsizeiptr bytes)
{
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
}

} // namespace

void OpenGLRenderer::CreateDebugOverlay()
{
    // Clip-space positions: the overlay is drawn with identity matrices. The
    // picture keeps the configured size, so pixels are measured against it.
    const auto& settings = Settings::Instance();
    const float pixelX = 2.0f / static_cast<float>(settings.intSettings.at(IntSetting::ScreenWidth));
    const float pixelY = 2.0f / static_cast<float>(settings.intSettings.at(IntSetting::ScreenHeight));
    const float nearX = armGap * pixelX, farX = (armGap + armLength) * pixelX;
    const float nearY = armGap * pixelY, farY = (armGap + armLength) * pixelY;
    const float z = overlayDepth;

    const std::array<float, 3> centre{0.0f, 0.0f, z};
    UploadPositions(debugPointVAO, debugPointVBO, centre.data(), sizeof centre);

    // Right, left, up, down arms, each from the gap outwards.
    const std::array<float, 24> arms{
        nearX, 0.0f,  z, farX, 0.0f, z, -nearX, 0.0f,   z, -farX, 0.0f,  z,
        0.0f,  nearY, z, 0.0f, farY, z, 0.0f,   -nearY, z, 0.0f,  -farY, z,
    };
    UploadPositions(debugLineVAO, debugLineVBO, arms.data(), sizeof arms);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void OpenGLRenderer::DrawDebugOverlay(const Frame& /*frame*/)
{
    if (debugPointVAO == 0) {
        CreateDebugOverlay();
    }
    const glm::mat4 identity(1.0f);
    const auto& simple = Program(ShaderProgram::Simple);
    simple.Use();
    simple.SetMat4("view", identity);
    simple.SetMat4("projection", identity);
    simple.SetMat4("model", identity);
    simple.SetVec3("drawColor", crosshairColour);

    glPointSize(dotSize);
    glBindVertexArray(debugPointVAO);
    glDrawArrays(GL_POINTS, 0, 1);

    glLineWidth(lineWidth);
    glBindVertexArray(debugLineVAO);
    glDrawArrays(GL_LINES, 0, 8);
    glBindVertexArray(0);
}

} // namespace oru::quor::Renderer::OpenGL
