/*
 * Tests boxes against a view frustum and finds which part of the picture a box covers. Both
 * frustum tests share one loop over planes taken once from the matrix; ProjectBox's bounds are in
 * the coordinates CropToPart takes.
 */
#include "render/ViewFrustum.h"

#include <glm/gtc/matrix_access.hpp>

#include <limits>

namespace oru::quor::Renderer::OpenGL {

ViewFrustum::ViewFrustum(const glm::mat4& m)
{
    // In clip space a point is inside while -w <= x, y, z <= w; x >= -w becomes dot(row3 + row0,
    // point) >= 0. The planes stay unnormalised, as only the sign is used.
    const glm::vec4 row0 = glm::row(m, 0);
    const glm::vec4 row1 = glm::row(m, 1);
    const glm::vec4 row2 = glm::row(m, 2);
    const glm::vec4 row3 = glm::row(m, 3);
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
}

bool ViewFrustum::Intersects(const glm::vec3& low, const glm::vec3& high) const
{
    return IntersectsPlanes(low, high, 6);
}

bool ViewFrustum::IntersectsSideways(const glm::vec3& low, const glm::vec3& high) const
{
    return IntersectsPlanes(low, high, 4);
}

bool ViewFrustum::IntersectsPlanes(const glm::vec3& low, const glm::vec3& high, int planeCount) const
{
    for (int i = 0; i < planeCount; ++i) {
        const glm::vec4& plane = planes[i];
        // The corner farthest along the plane's normal.
        const glm::vec3 corner(plane.x >= 0.0f ? high.x : low.x, plane.y >= 0.0f ? high.y : low.y,
                               plane.z >= 0.0f ? high.z : low.z);
        // For plane (1, 0, 0, 1) and a box from x = -3 to -2, the corner gives -2 + 1 = -1:
        // outside.
        if (glm::dot(glm::vec3(plane), corner) + plane.w < 0.0f) {
            return false;
        }
    }
    return true;
}

bool ProjectBox(const glm::mat4& viewProjection, const glm::vec3& low, const glm::vec3& high, float inFront,
                glm::vec2& ndcLow, glm::vec2& ndcHigh)
{
    glm::vec2 lowest(std::numeric_limits<float>::infinity());
    glm::vec2 highest(-std::numeric_limits<float>::infinity());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                              (corner & 4) != 0 ? high.z : low.z);
        const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
        // A positive inFront keeps the division below away from zero and from mirrored points
        // behind the eye.
        if (clip.w < inFront) {
            return false;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lowest = glm::min(lowest, ndc);
        highest = glm::max(highest, ndc);
    }
    ndcLow = lowest;
    ndcHigh = highest;
    return true;
}

glm::mat4 CropToPart(const glm::vec2& low, const glm::vec2& high)
{
    glm::mat4 crop(1.0f);
    // For x from 0 to 0.5 the scale is 4 and the shift -1, so 0 lands on -1 and 0.5 on 1. high
    // must exceed low on both axes.
    crop[0][0] = 2.0f / (high.x - low.x);
    crop[3][0] = -(high.x + low.x) / (high.x - low.x);
    crop[1][1] = 2.0f / (high.y - low.y);
    crop[3][1] = -(high.y + low.y) / (high.y - low.y);
    return crop;
}

} // namespace oru::quor::Renderer::OpenGL
