#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace oru::quor::Renderer::OpenGL {

// Wire-frame outline of an axis-aligned box plus a dot at its centre, in one colour.
// The GL buffers are created on the first Draw, so boxes can be built (and tested)
// without a context; the outline keeps the position and size it had then.
// Move-only: the buffers are freed with the box.
class DebugBox {
public:
    DebugBox() = default;
    DebugBox(const glm::vec3& centre, const glm::vec3& fullSize);
    ~DebugBox();

    DebugBox(const DebugBox&) = delete;
    DebugBox& operator=(const DebugBox&) = delete;
    DebugBox(DebugBox&& other) noexcept;
    DebugBox& operator=(DebugBox&& other) noexcept;

    // Fills both buffer pairs from position and size (needs a current context).
    void CreateBuffers();
    // Program is a GL program name; sets "view", "projection", "model" and "drawColor".
    void Draw(std::uint32_t program, const glm::mat4& view, const glm::mat4& projection, const glm::mat4& model,
              const glm::vec3& colour);

    bool HasBuffers() const { return lineVAO != 0; }

    glm::vec3 position{0.0f};
    glm::vec3 size{0.0f};
    std::uint32_t pointVAO = 0;
    std::uint32_t pointVBO = 0;
    std::uint32_t lineVAO = 0;
    std::uint32_t lineVBO = 0;

private:
    void Release() noexcept;
};

} // namespace oru::quor::Renderer::OpenGL
