/*
 * Draws a box as a dot and twelve edges from two static vertex buffers. Drawing builds the buffers
 * when there are none, with position and size baked into the vertices, and later draws reuse them.
 * The four GL names are created, moved and freed together, which lets the line array's name stand
 * for the whole set.
 */
#include "render/DebugBox.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <utility>

namespace oru::quor::Renderer::OpenGL {

namespace {

// The buffer must be bound before glVertexAttribPointer, because the vertex array records
// whichever buffer is bound at that call. Both objects are left bound for the caller to unbind.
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

DebugBox::DebugBox(const glm::vec3& centre, const glm::vec3& fullSize) : position(centre), size(fullSize) {}

DebugBox::~DebugBox()
{
    Release();
}

// The source keeps its position and size but loses its buffers, so drawing it again would build
// new ones.
DebugBox::DebugBox(DebugBox&& other) noexcept
    : position(other.position), size(other.size), pointVAO(std::exchange(other.pointVAO, 0)),
      pointVBO(std::exchange(other.pointVBO, 0)), lineVAO(std::exchange(other.lineVAO, 0)),
      lineVBO(std::exchange(other.lineVBO, 0))
{
}

DebugBox& DebugBox::operator=(DebugBox&& other) noexcept
{
    if (this != &other) {
        Release();
        position = other.position;
        size = other.size;
        pointVAO = std::exchange(other.pointVAO, 0);
        pointVBO = std::exchange(other.pointVBO, 0);
        lineVAO = std::exchange(other.lineVAO, 0);
        lineVBO = std::exchange(other.lineVBO, 0);
    }
    return *this;
}

void DebugBox::Release() noexcept
{
    // Without buffers no GL call is made, so a box that was never drawn can be destroyed without a
    // context.
    if (lineVAO != 0) {
        glDeleteVertexArrays(1, &pointVAO);
        glDeleteBuffers(1, &pointVBO);
        glDeleteVertexArrays(1, &lineVAO);
        glDeleteBuffers(1, &lineVBO);
    }
    pointVAO = pointVBO = lineVAO = lineVBO = 0;
}

void DebugBox::CreateBuffers()
{
    // Freeing first makes a repeated call a rebuild: call it after changing position or size to
    // refresh the outline.
    Release();
    const glm::vec3 c = position;
    const float x0 = c.x - size.x / 2, x1 = c.x + size.x / 2;
    // Sizes are full extents: centre y 1 and size 2 give 0 and 2.
    const float y0 = c.y - size.y / 2, y1 = y0 + size.y;
    const float z0 = c.z - size.z / 2, z1 = c.z + size.z / 2;

    const std::array<float, 3> point{c.x, c.y, c.z};
    UploadPositions(pointVAO, pointVBO, point.data(), sizeof point);

    // Bottom rectangle, top rectangle, then the four verticals.
    const std::array<float, 72> lines{
        x0, y0, z0, x1, y0, z0, x1, y0, z0, x1, y0, z1, x1, y0, z1, x0, y0, z1, x0, y0, z1, x0, y0, z0,
        x0, y1, z0, x1, y1, z0, x1, y1, z0, x1, y1, z1, x1, y1, z1, x0, y1, z1, x0, y1, z1, x0, y1, z0,
        x0, y0, z0, x0, y1, z0, x1, y0, z0, x1, y1, z0, x1, y0, z1, x1, y1, z1, x0, y0, z1, x0, y1, z1,
    };
    // 72 floats are 24 vertices, two for each of the 12 edges; the line count in Draw must match.
    UploadPositions(lineVAO, lineVBO, lines.data(), sizeof lines);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void DebugBox::Draw(std::uint32_t program, const glm::mat4& view, const glm::mat4& projection,
                    const glm::mat4& model, const glm::vec3& colour)
{
    if (!HasBuffers()) {
        CreateBuffers();
    }
    // The program has to be current before the uniforms are set, since glUniform calls act on the
    // program in use.
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, glm::value_ptr(projection));
    // The vertices already include position, so model comes on top: a box at x 2 with a
    // translation of 1 appears at x 3.
    glUniformMatrix4fv(glGetUniformLocation(program, "model"), 1, GL_FALSE, glm::value_ptr(model));
    glUniform3fv(glGetUniformLocation(program, "drawColor"), 1, glm::value_ptr(colour));

    glPointSize(10.0f);
    glBindVertexArray(pointVAO);
    glDrawArrays(GL_POINTS, 0, 1);

    glLineWidth(2.0f);
    glBindVertexArray(lineVAO);
    glDrawArrays(GL_LINES, 0, 24);
}

} // namespace oru::quor::Renderer::OpenGL
