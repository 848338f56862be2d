#include "render/ShadowFaceRegions.h"

#include <algorithm>
#include <cmath>

namespace oru::quor::Renderer::OpenGL {

namespace {

// A face's pixel edge in normalised device coordinates.
float PixelToNdc(std::int32_t pixel)
{
    return 2.0f * static_cast<float>(pixel) / shadowMapSize - 1.0f;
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

ShadowPassArea ShadowPassArea::Region(const glm::mat4& faceMatrix, const FaceRegion& region)
{
    // Stretches the region's part of the face's clip space over the whole of
    // it, so the frustum planes run along the region's edges.
    const glm::vec2 low(PixelToNdc(region.x0), PixelToNdc(region.y0));
    const glm::vec2 high(PixelToNdc(region.x1), PixelToNdc(region.y1));
    return ShadowPassArea(CropToPart(low, high) * faceMatrix);
}

bool ShadowPassArea::Reaches(const glm::vec3& low, const glm::vec3& high) const
{
    return !frustum || frustum->Intersects(low, high);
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

} // namespace oru::quor::Renderer::OpenGL
