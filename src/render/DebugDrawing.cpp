#include "render/DebugDrawing.h"

#include "collision/CollisionCategory.h"
#include "level/SceneRoom.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>

namespace oru::quor::Renderer::OpenGL {

namespace {

const glm::vec3 startPlaneColour(0.0f, 1.0f, 0.0f);
const glm::vec3 roomBoxColour(1.0f, 0.0f, 0.0f);

// Crosshair in pixels of the configured picture size, at lines 2 pixels wide;
// other widths scale it all.
constexpr float armGap = 4.0f;
constexpr float armLength = 10.0f;
constexpr float dotSize = 4.0f;
constexpr float lineWidth = 2.0f;
// The hit marks, in the same pixels: ticks on the diagonals, reaching past the
// hit marker's sphere under the crosshair, and a square just outside the arms;
// both over a dark edge, so they read on the red sphere and on bright walls.
constexpr float tickFrom = 9.0f;
constexpr float tickTo = 18.0f;
constexpr float squareHalf = 16.0f;
constexpr float markEdge = 2.0f;
const glm::vec3 markEdgeColour(0.02f, 0.02f, 0.02f);
// Just inside the near plane: nothing in the scene covers the crosshair, and its
// depth keeps the sky (drawn afterwards at the far plane) from painting over it.
constexpr float overlayDepth = -0.999f;

// A box of size one around the origin: bottom rectangle, top rectangle, then
// the four verticals.
constexpr float lo = -0.5f;
constexpr float hi = 0.5f;
constexpr std::array<float, 72> unitBoxLines{
    lo, lo, lo, hi, lo, lo, hi, lo, lo, hi, lo, hi, hi, lo, hi, lo, lo, hi, lo, lo, hi, lo, lo, lo,
    lo, hi, lo, hi, hi, lo, hi, hi, lo, hi, hi, hi, hi, hi, hi, lo, hi, hi, lo, hi, hi, lo, hi, lo,
    lo, lo, lo, lo, hi, lo, hi, lo, lo, hi, hi, lo, hi, lo, hi, hi, hi, hi, lo, lo, hi, lo, hi, hi,
};
constexpr std::array<float, 3> origin{0.0f, 0.0f, 0.0f};

void SetMatrices(const Resources::Shader& simple, const glm::mat4& view, const glm::mat4& projection,
                 const glm::mat4& model, const glm::vec3& colour)
{
    simple.Use();
    simple.SetMat4("view", view);
    simple.SetMat4("projection", projection);
    simple.SetMat4("model", model);
    simple.SetVec3("drawColor", colour);
}

} // namespace

void DebugDrawing::DrawBox(const Resources::Shader& simple, const glm::mat4& view, const glm::mat4& projection,
                           const glm::mat4& model, const glm::vec3& centre, const glm::vec3& size,
                           const glm::vec3& colour)
{
    if (boxLines.Empty()) {
        boxCentre = Resources::VertexBuffer::Positions(origin);
        boxLines = Resources::VertexBuffer::Positions(unitBoxLines);
    }
    const glm::mat4 placed = glm::scale(glm::translate(model, centre), size);
    SetMatrices(simple, view, projection, placed, colour);

    glPointSize(10.0f);
    boxCentre.Bind();
    glDrawArrays(GL_POINTS, 0, 1);

    glLineWidth(2.0f);
    boxLines.Bind();
    glDrawArrays(GL_LINES, 0, 24);
}

void DebugDrawing::DrawCollisionBoxes(const Resources::Shader& simple, const Level::SceneRoom& room,
                                      const glm::mat4& view, const glm::mat4& projection)
{
    for (const auto& box : room.collisionBoxes) {
        // The outline stays where the box was made; a moving target's box moves on.
        const glm::vec3 colour = box->category == Collision::StartPlane ? startPlaneColour : roomBoxColour;
        DrawBox(simple, view, projection, glm::mat4(1.0f), box->position, box->size, colour);
    }
}

void DebugDrawing::DrawCrosshair(const Resources::Shader& simple, const PictureSize& picture, const glm::vec3& colour,
                                 int size)
{
    const float scale = static_cast<float>(size) / lineWidth;
    if (crosshairArms.Empty() || crosshairSize != size || crosshairPicture.width != picture.width ||
        crosshairPicture.height != picture.height) {
        crosshairSize = size;
        crosshairPicture = picture;
        // Clip-space positions: the overlay is drawn with identity matrices.
        const float pixelX = 2.0f * scale / static_cast<float>(picture.width);
        const float pixelY = 2.0f * scale / static_cast<float>(picture.height);
        const float nearX = armGap * pixelX, farX = (armGap + armLength) * pixelX;
        const float nearY = armGap * pixelY, farY = (armGap + armLength) * pixelY;
        const float z = overlayDepth;
        const std::array<float, 3> centre{0.0f, 0.0f, z};
        // Right, left, up, down arms, each from the gap outwards.
        const std::array<float, 24> arms{
            nearX, 0.0f,  z, farX, 0.0f, z, -nearX, 0.0f,   z, -farX, 0.0f,  z,
            0.0f,  nearY, z, 0.0f, farY, z, 0.0f,   -nearY, z, 0.0f,  -farY, z,
        };
        crosshairCentre = Resources::VertexBuffer::Positions(centre);
        crosshairArms = Resources::VertexBuffer::Positions(arms);

        const float d0 = tickFrom * 0.7071f, d1 = tickTo * 0.7071f;
        const std::array<float, 24> ticks{
            d0 * pixelX,  d0 * pixelY,  z, d1 * pixelX,  d1 * pixelY,  z, -d0 * pixelX, d0 * pixelY,  z,
            -d1 * pixelX, d1 * pixelY,  z, d0 * pixelX,  -d0 * pixelY, z, d1 * pixelX,  -d1 * pixelY, z,
            -d0 * pixelX, -d0 * pixelY, z, -d1 * pixelX, -d1 * pixelY, z,
        };
        const float sx = squareHalf * pixelX, sy = squareHalf * pixelY;
        const std::array<float, 24> square{
            -sx, -sy, z, sx, -sy, z, sx, -sy, z, sx, sy, z, sx, sy, z, -sx, sy, z, -sx, sy, z, -sx, -sy, z,
        };
        hitTicks = Resources::VertexBuffer::Positions(ticks);
        repeatHitSquare = Resources::VertexBuffer::Positions(square);
    }
    const glm::mat4 identity(1.0f);
    SetMatrices(simple, identity, identity, identity, colour);

    glPointSize(dotSize * scale);
    crosshairCentre.Bind();
    glDrawArrays(GL_POINTS, 0, 1);

    glLineWidth(lineWidth * scale);
    crosshairArms.Bind();
    glDrawArrays(GL_LINES, 0, 8);
    glBindVertexArray(0);
}

void DebugDrawing::DrawHitMark(const Resources::Shader& simple, const glm::vec3& colour, int size, bool repeatHit)
{
    // The program and matrices are still the crosshair's.
    const Resources::VertexBuffer& mark = repeatHit ? repeatHitSquare : hitTicks;
    if (mark.Empty()) {
        return;
    }
    const float scale = static_cast<float>(size) / lineWidth;
    mark.Bind();
    simple.SetVec3("drawColor", markEdgeColour);
    glLineWidth((lineWidth + markEdge) * scale);
    glDrawArrays(GL_LINES, 0, 8);
    simple.SetVec3("drawColor", colour);
    glLineWidth(lineWidth * scale);
    glDrawArrays(GL_LINES, 0, 8);
    glBindVertexArray(0);
}

} // namespace oru::quor::Renderer::OpenGL
