#include "render/ShadowMapContent.h"

#include "level/SceneRoom.h"
#include "render/ShadowTransforms.h"
#include "resources/ModelRegistry.h"

#include <glm/gtc/matrix_access.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oru::quor::Renderer::OpenGL {

namespace {

// Walls are thin boxes around the room's outline; this keeps them inside.
constexpr float wallMargin = 0.5f;

// A face's pixel edge in normalised device coordinates.
float PixelToNdc(std::int32_t pixel)
{
    return 2.0f * static_cast<float>(pixel) / shadowMapSize - 1.0f;
}

const Resources::Model* TargetModel(const Collision::SceneTarget& target)
{
    if (target.modelHandle < 0) {
        return nullptr;
    }
    return &Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(target.modelHandle));
}

} // namespace

void ShadowMapUpdate::Add(std::uint32_t face, const FaceRegion& region)
{
    const std::uint32_t bit = 1u << face;
    FaceRegion& current = regions.at(face);
    if ((faces & bit) == 0) {
        current = region;
        faces |= bit;
        return;
    }
    current.x0 = std::min(current.x0, region.x0);
    current.y0 = std::min(current.y0, region.y0);
    current.x1 = std::max(current.x1, region.x1);
    current.y1 = std::max(current.y1, region.y1);
}

FaceRegion ProjectedRegion(const glm::mat4& faceMatrix, const glm::vec3& low, const glm::vec3& high)
{
    // A box reaching behind the light's plane can spread over the face.
    constexpr float inFront = 1e-4f;
    glm::vec2 lowest;
    glm::vec2 highest;
    if (!ProjectBox(faceMatrix, low, high, inFront, lowest, highest)) {
        return FaceRegion{};
    }
    const auto toPixel = [](float ndc) { return (glm::clamp(ndc, -1.0f, 1.0f) * 0.5f + 0.5f) * shadowMapSize; };
    FaceRegion region;
    region.x0 = std::max(0, static_cast<std::int32_t>(std::floor(toPixel(lowest.x))) - 1);
    region.y0 = std::max(0, static_cast<std::int32_t>(std::floor(toPixel(lowest.y))) - 1);
    region.x1 = std::min(shadowMapSize, static_cast<std::int32_t>(std::ceil(toPixel(highest.x))) + 1);
    region.y1 = std::min(shadowMapSize, static_cast<std::int32_t>(std::ceil(toPixel(highest.y))) + 1);
    return region;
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

ShadowMapUpdate ShadowMapContent::Changes(const Level::SceneRoom& room, const glm::vec3& light, float nearValue,
                                          float farValue) const
{
    const auto matrices = ShadowFaceMatrices(ShadowProjection(nearValue, farValue), light);
    ShadowMapUpdate update;
    for (std::uint32_t face = 0; face < faces.size(); ++face) {
        const FaceRecord& record = faces[face];
        if (!record.valid || light != record.lightPos || nearValue != record.nearPlane || farValue != record.farPlane ||
            room.meshes.size() != record.meshCount || room.sceneTargets.size() != record.targets.size()) {
            update.Add(face, FaceRegion{});
            continue;
        }
        for (std::size_t i = 0; i < record.targets.size(); ++i) {
            const Collision::SceneTarget& target = room.sceneTargets[i];
            if (target.modelHandle != record.targets[i].modelHandle) {
                update.Add(face, FaceRegion{});
                break;
            }
            const Resources::Model* model = TargetModel(target);
            if (model == nullptr) {
                continue;
            }
            const glm::mat4 now = Level::TargetModelMatrix(target, model->scale);
            if (now == record.targets[i].model) {
                continue;
            }
            const float inf = std::numeric_limits<float>::infinity();
            glm::vec3 low(inf);
            glm::vec3 high(-inf);
            GrowByModelBounds(record.targets[i].model, *model, low, high);
            GrowByModelBounds(now, *model, low, high);
            if (ViewFrustum(matrices[face]).Intersects(low, high)) {
                update.Add(face, ProjectedRegion(matrices[face], low, high));
            }
        }
    }
    return update;
}

void ShadowMapContent::Record(const Level::SceneRoom& room, const glm::vec3& light, float nearValue, float farValue,
                              std::uint32_t rendered)
{
    for (std::uint32_t face = 0; face < faces.size(); ++face) {
        if ((rendered & (1u << face)) == 0) {
            continue;
        }
        FaceRecord& record = faces[face];
        record.valid = true;
        record.lightPos = light;
        record.nearPlane = nearValue;
        record.farPlane = farValue;
        record.meshCount = room.meshes.size();
        record.targets.resize(room.sceneTargets.size());
        for (std::size_t i = 0; i < record.targets.size(); ++i) {
            const Collision::SceneTarget& target = room.sceneTargets[i];
            record.targets[i].modelHandle = target.modelHandle;
            const Resources::Model* model = TargetModel(target);
            record.targets[i].model =
                model != nullptr ? Level::TargetModelMatrix(target, model->scale) : glm::mat4(1.0f);
        }
    }
}

void ShadowMapContent::Forget()
{
    for (FaceRecord& record : faces) {
        record.valid = false;
    }
}

std::uint32_t ShadowMapContent::MissingFaces() const
{
    std::uint32_t missing = 0;
    for (std::uint32_t face = 0; face < faces.size(); ++face) {
        missing |= faces[face].valid ? 0u : 1u << face;
    }
    return missing;
}

std::uint32_t FacesShadowingTheView(const ShadowMapUpdate& update, const glm::vec3& lightPos, float nearPlane,
                                    float farPlane, const glm::vec3& roomLow, const glm::vec3& roomHigh,
                                    const ViewFrustum& view)
{
    // Soft shadows read about a texel and a half around a direction, more
    // towards a face's edges; nearest filtering can land a texel further.
    constexpr float readSpread = 8.0f * 2.0f / shadowMapSize;
    // Along any direction, nothing drawn with the map lies farther from the
    // light than the farthest corner of the room's bounds.
    const glm::vec3 farthest = glm::max(glm::abs(roomLow - lightPos), glm::abs(roomHigh - lightPos));
    const float reach = glm::length(farthest);
    const auto matrices = ShadowFaceMatrices(ShadowProjection(nearPlane, farPlane), lightPos);
    std::uint32_t shown = 0;
    for (std::uint32_t face = 0; face < matrices.size(); ++face) {
        if ((update.faces & (1u << face)) == 0) {
            continue;
        }
        const FaceRegion& region = update.regions[face];
        const glm::vec2 low = glm::vec2(PixelToNdc(region.x0), PixelToNdc(region.y0)) - readSpread;
        const glm::vec2 high = glm::vec2(PixelToNdc(region.x1), PixelToNdc(region.y1)) + readSpread;
        // The pyramid from the light through the region's corners, cut where its
        // depth along the face's axis reaches the room's farthest corner.
        const glm::mat4 inverse = glm::inverse(matrices[face]);
        glm::vec3 volumeLow = lightPos;
        glm::vec3 volumeHigh = lightPos;
        for (int corner = 0; corner < 4; ++corner) {
            const glm::vec2 ndc((corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y);
            const glm::vec4 onFarPlane = inverse * glm::vec4(ndc, 1.0f, 1.0f);
            const glm::vec3 point = glm::vec3(onFarPlane) / onFarPlane.w;
            const glm::vec3 atReach = lightPos + (point - lightPos) * (reach / farPlane);
            volumeLow = glm::min(volumeLow, atReach);
            volumeHigh = glm::max(volumeHigh, atReach);
        }
        volumeLow = glm::max(volumeLow, roomLow);
        volumeHigh = glm::min(volumeHigh, roomHigh);
        if (glm::all(glm::lessThanEqual(volumeLow, volumeHigh)) && view.Intersects(volumeLow, volumeHigh)) {
            shown |= 1u << face;
        }
    }
    return shown;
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

ShadowPassArea ShadowPassArea::Region(const glm::mat4& faceMatrix, const FaceRegion& region)
{
    // Stretches the region's part of the face's clip space over the whole of
    // it, so the frustum planes run along the region's edges.
    const glm::vec2 low(PixelToNdc(region.x0), PixelToNdc(region.y0));
    const glm::vec2 high(PixelToNdc(region.x1), PixelToNdc(region.y1));
    return ShadowPassArea(CropToPart(low, high) * faceMatrix);
}

glm::mat4 CropToPart(const glm::vec2& low, const glm::vec2& high)
{
    glm::mat4 crop(1.0f);
    crop[0][0] = 2.0f / (high.x - low.x);
    crop[3][0] = -(high.x + low.x) / (high.x - low.x);
    crop[1][1] = 2.0f / (high.y - low.y);
    crop[3][1] = -(high.y + low.y) / (high.y - low.y);
    return crop;
}

bool ShadowPassArea::Reaches(const glm::vec3& low, const glm::vec3& high) const
{
    return !frustum || frustum->Intersects(low, high);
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

bool Mirrors(const glm::mat4& matrix)
{
    return glm::determinant(glm::mat3(matrix)) < 0.0f;
}

} // namespace oru::quor::Renderer::OpenGL
