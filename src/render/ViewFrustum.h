#pragma once

#include <glm/glm.hpp>

namespace oru::quor::Renderer::OpenGL {

// The six planes of a view-projection matrix; a box is outside only when it lies
// wholly behind one plane, so the test may keep a box that is not seen but never
// drops one that is.
class ViewFrustum {
  public:
    explicit ViewFrustum(const glm::mat4& viewProjection);
    bool Intersects(const glm::vec3& low, const glm::vec3& high) const;
    // The same against the four sides alone: any distance from the eye counts.
    bool IntersectsSideways(const glm::vec3& low, const glm::vec3& high) const;

  private:
    // planes: left, right, bottom, top, near, far; the first planeCount are tested.
    bool IntersectsPlanes(const glm::vec3& low, const glm::vec3& high, int planeCount) const;
    glm::vec4 planes[6];
};

// Where the box [low, high] lands on the screen of viewProjection: the bounds
// [ndcLow, ndcHigh] of its corners in normalised device coordinates, which hold
// all of it while every corner lies at least inFront ahead of the eye's plane.
// False, leaving the bounds alone, when a corner does not.
bool ProjectBox(const glm::mat4& viewProjection, const glm::vec3& low, const glm::vec3& high, float inFront,
                glm::vec2& ndcLow, glm::vec2& ndcHigh);

// Stretches the part [low, high] of clip space's x and y (in normalised device
// coordinates) over the whole of it: crop * viewProjection is the frustum of that
// part of the picture.
glm::mat4 CropToPart(const glm::vec2& low, const glm::vec2& high);

} // namespace oru::quor::Renderer::OpenGL
