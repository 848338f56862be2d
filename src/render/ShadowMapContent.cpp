#include "render/ShadowMapContent.h"

#include "level/SceneRoom.h"
#include "render/ShadowTransforms.h"
#include "resources/ModelRegistry.h"

#include <glm/gtc/matrix_access.hpp>

#include <cmath>
#include <limits>

namespace oru::quor::Renderer::OpenGL {

namespace {

// Walls are thin boxes around the room's outline; this keeps them inside.
constexpr float wallMargin = 0.5f;

const Resources::Model* TargetModel(const Collision::SceneTarget& target)
{
    if (target.modelHandle < 0) {
        return nullptr;
    }
    return &Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(target.modelHandle));
}

} // namespace

std::uint32_t ShadowMapContent::ChangedFaces(const Level::SceneRoom& room, const glm::vec3& light, float nearValue,
                                             float farValue) const
{
    if (!valid || light != lightPos || nearValue != nearPlane || farValue != farPlane ||
        room.meshes.size() != meshCount || room.sceneTargets.size() != targets.size()) {
        return allShadowFaces;
    }
    std::uint32_t changed = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Collision::SceneTarget& target = room.sceneTargets[i];
        if (target.modelHandle != targets[i].modelHandle) {
            return allShadowFaces;
        }
        const Resources::Model* model = TargetModel(target);
        if (model == nullptr) {
            continue;
        }
        const glm::mat4 now = Level::TargetModelMatrix(target, model->scale);
        if (now == targets[i].model) {
            continue;
        }
        const float inf = std::numeric_limits<float>::infinity();
        glm::vec3 low(inf);
        glm::vec3 high(-inf);
        GrowByModelBounds(targets[i].model, *model, low, high);
        GrowByModelBounds(now, *model, low, high);
        const auto faces = ShadowFaceMatrices(ShadowProjection(nearPlane, farPlane), lightPos);
        for (std::uint32_t face = 0; face < faces.size(); ++face) {
            if (ViewFrustum(faces[face]).Intersects(low, high)) {
                changed |= 1u << face;
            }
        }
    }
    return changed;
}

void ShadowMapContent::Record(const Level::SceneRoom& room, const glm::vec3& light, float nearValue, float farValue)
{
    valid = true;
    lightPos = light;
    nearPlane = nearValue;
    farPlane = farValue;
    meshCount = room.meshes.size();
    targets.resize(room.sceneTargets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Collision::SceneTarget& target = room.sceneTargets[i];
        targets[i].modelHandle = target.modelHandle;
        const Resources::Model* model = TargetModel(target);
        targets[i].model = model != nullptr ? Level::TargetModelMatrix(target, model->scale) : glm::mat4(1.0f);
    }
}

ViewFrustum::ViewFrustum(const glm::mat4& m)
{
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
        if (glm::dot(glm::vec3(plane), corner) + plane.w < 0.0f) {
            return false;
        }
    }
    return true;
}

void RoomDrawBounds(const Level::SceneRoom& room, glm::vec3& low, glm::vec3& high)
{
    const auto& r = room.room;
    const glm::vec3 centre(r.centre[0], r.centre[1], r.centre[2]);
    const glm::vec3 half(r.width / 2.0f + wallMargin, r.height / 2.0f + wallMargin, r.depth / 2.0f + wallMargin);
    low = centre - half;
    high = centre + half;
    for (const Collision::SceneTarget& target : room.sceneTargets) {
        const Resources::Model* model = TargetModel(target);
        if (model != nullptr) {
            GrowByModelBounds(Level::TargetModelMatrix(target, model->scale), *model, low, high);
        }
    }
}

void GrowByModelBounds(const glm::mat4& matrix, const Resources::Model& model, glm::vec3& low, glm::vec3& high)
{
    // The bounds' centre is raised by the height offset; the vertices are not, so
    // the box reaches that far both ways.
    const glm::vec3 halfSize = model.bounds.size / 2.0f + glm::vec3(0.0f, std::abs(model.heightOffset), 0.0f);
    const glm::vec3 boundsCentre = model.bounds.position;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
        const glm::vec3 point = glm::vec3(matrix * glm::vec4(boundsCentre + sign * halfSize, 1.0f));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
}

} // namespace oru::quor::Renderer::OpenGL
