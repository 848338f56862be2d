#include "render/ImpactMarkDrawing.h"

#include "collision/RoomBoxes.h"
#include "tools/AssetPath.h"
#include "tools/Log.h"

#include <GL/glew.h>

#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace oru::quor::Renderer::OpenGL {

namespace {

// Position, place in the mark (-1..1 on both axes, turned), opacity.
constexpr int floatsPerVertex = 6;

// A shot enters a wall's box on its face, half the wall's thickness in front of
// the surface drawn at the box's middle. The mark sits a hair in front of that
// surface; the depth offset does the rest at grazing angles.
constexpr float surfaceDepth = Collision::wallThickness * 0.5f;
constexpr float lift = 0.002f;

// Marks on the same wall should not all look alike: a turn from where the shot landed.
float Turn(const glm::vec3& point)
{
    const float h = std::sin(glm::dot(point, glm::vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
    return 6.2831853f * (h - std::floor(h));
}

} // namespace

bool ImpactMarkDrawing::Load()
{
    if (tried) {
        return program.Linked();
    }
    tried = true;
    Resources::Shader built(GetAssetPath("Shader/OpenGL/impact.vs.glsl"), GetAssetPath("Shader/OpenGL/impact.fs.glsl"),
                            "");
    if (!built.Linked()) {
        ReportError("ERROR: the impact marks' shaders did not build; shots leave no marks on the walls");
        return false;
    }
    program = std::move(built);
    constexpr std::array<Resources::VertexAttribute, 2> layout{{{0, 3, 0}, {1, 3, 3 * sizeof(float)}}};
    quads = Resources::VertexBuffer(std::span<const float>(), layout, floatsPerVertex * sizeof(float));
    return true;
}

void ImpactMarkDrawing::Draw(const FrameState& frame, const Game::ImpactMarks& marks)
{
    // Built at the first frame, not at the first shot, which would stall.
    if (!Load() || marks.Marks().empty()) {
        return;
    }
    vertices.clear();
    for (const Game::ImpactMark& mark : marks.Marks()) {
        const float opacity = marks.Opacity(mark);
        if (opacity <= 0.0f || glm::dot(mark.normal, mark.normal) < 0.5f) {
            continue;
        }
        const glm::vec3 n = glm::normalize(mark.normal);
        const glm::vec3 centre = mark.point - n * (surfaceDepth - lift);
        const glm::vec3 up = std::abs(n.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 across = glm::normalize(glm::cross(up, n)) * markRadius;
        const glm::vec3 along = glm::cross(n, across);
        const float turn = Turn(mark.point);
        const float cosTurn = std::cos(turn);
        const float sinTurn = std::sin(turn);
        const std::array<glm::vec2, 6> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
        for (const glm::vec2& c : corners) {
            const glm::vec3 p = centre + across * c.x + along * c.y;
            const glm::vec2 turned(c.x * cosTurn - c.y * sinTurn, c.x * sinTurn + c.y * cosTurn);
            vertices.insert(vertices.end(), {p.x, p.y, p.z, turned.x, turned.y, opacity});
        }
    }
    if (vertices.empty()) {
        return;
    }
    program.Use();
    program.SetMat4("view", frame.view);
    program.SetMat4("projection", frame.projection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    quads.Stream(vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / floatsPerVertex));
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace oru::quor::Renderer::OpenGL
