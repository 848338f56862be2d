// Where a moved target lands in a cube face, and what a region pass may leave out.
#include "render/RoomBounds.h"
#include "render/ShadowMapContent.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace oru::quor::Renderer::OpenGL;

const glm::vec3 light(2.0f, 3.0f, -1.0f);

glm::mat4 Face(int face)
{
    return ShadowFaceMatrices(ShadowProjection(0.1f, 300.0f), light)[static_cast<std::size_t>(face)];
}

bool Contains(const FaceRegion& region, const glm::vec2& pixel)
{
    return pixel.x >= static_cast<float>(region.x0) && pixel.x <= static_cast<float>(region.x1) &&
           pixel.y >= static_cast<float>(region.y0) && pixel.y <= static_cast<float>(region.y1);
}

// Pixel position of a world point in the face, or nothing outside the face.
bool PixelOf(const glm::mat4& face, const glm::vec3& point, glm::vec2& pixel)
{
    const glm::vec4 clip = face * glm::vec4(point, 1.0f);
    if (clip.w <= 0.0f || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w) {
        return false;
    }
    pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(shadowMapSize);
    return true;
}

TEST(ShadowRegionTest, RegionHoldsEveryPointOfTheBoxThatTheFaceSees)
{
    struct Case {
        std::string name;
        int face;
        glm::vec3 low;
        glm::vec3 high;
    };
    const std::vector<Case> cases{
        {"small box ahead", 0, light + glm::vec3(4.5f, -0.5f, -0.5f), light + glm::vec3(5.5f, 0.5f, 0.5f)},
        {"tall model off to one side", 4, light + glm::vec3(-3.0f, -3.0f, 6.0f), light + glm::vec3(-1.0f, 4.0f, 7.0f)},
        {"across the face's edge", 3, light + glm::vec3(2.0f, -5.0f, -1.0f), light + glm::vec3(9.0f, -4.0f, 1.0f)},
        {"close to the light", 1, light + glm::vec3(-0.6f, -0.2f, -0.2f), light + glm::vec3(-0.4f, 0.2f, 0.2f)},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::mat4 face = Face(c.face);
        const FaceRegion region = ProjectedRegion(face, c.low, c.high);
        EXPECT_FALSE(region.WholeFace());
        EXPECT_GE(region.x0, 0);
        EXPECT_GE(region.y0, 0);
        EXPECT_LE(region.x1, shadowMapSize);
        EXPECT_LE(region.y1, shadowMapSize);
        int seen = 0;
        for (int i = 0; i < 2000; ++i) {
            const glm::vec3 point = c.low + glm::vec3(unit(random), unit(random), unit(random)) * (c.high - c.low);
            glm::vec2 pixel;
            if (PixelOf(face, point, pixel)) {
                ++seen;
                ASSERT_TRUE(Contains(region, pixel)) << "pixel " << pixel.x << ", " << pixel.y;
            }
        }
        EXPECT_GT(seen, 0);
    }
}

TEST(ShadowRegionTest, RegionIsTightAroundASmallBox)
{
    // A unit box 5 ahead of the light spans 1/4.5 of the face's half-width each way.
    const FaceRegion region =
        ProjectedRegion(Face(0), light + glm::vec3(4.5f, -0.5f, -0.5f), light + glm::vec3(5.5f, 0.5f, 0.5f));
    const int half = static_cast<int>(0.5f / 4.5f * shadowMapSize / 2.0f);
    for (const int edge : {region.x0, region.y0}) {
        EXPECT_NEAR(edge, shadowMapSize / 2 - half, 2);
    }
    for (const int edge : {region.x1, region.y1}) {
        EXPECT_NEAR(edge, shadowMapSize / 2 + half, 2);
    }
}

TEST(ShadowRegionTest, BoxReachingBehindTheLightTakesTheWholeFace)
{
    // From 1 behind the light's plane of face +x to 3 ahead of it.
    const FaceRegion region =
        ProjectedRegion(Face(0), light + glm::vec3(-1.0f, -0.5f, -0.5f), light + glm::vec3(3.0f, 0.5f, 0.5f));
    EXPECT_TRUE(region.WholeFace());
}

TEST(ShadowRegionTest, UpdateGathersRegionsPerFace)
{
    ShadowMapUpdate update;
    EXPECT_TRUE(update.Nothing());
    update.Add(2, FaceRegion{10, 20, 30, 40});
    update.Add(2, FaceRegion{25, 5, 35, 30});
    update.Add(5, FaceRegion{1, 2, 3, 4});
    EXPECT_EQ(update.faces, (1u << 2) | (1u << 5));
    EXPECT_EQ(update.regions[2], (FaceRegion{10, 5, 35, 40}));
    EXPECT_EQ(update.regions[5], (FaceRegion{1, 2, 3, 4}));

    const ShadowMapUpdate everything = ShadowMapUpdate::Everything();
    EXPECT_EQ(everything.faces, allShadowFaces);
    for (const FaceRegion& region : everything.regions) {
        EXPECT_TRUE(region.WholeFace());
    }
}

TEST(ShadowRegionTest, RegionPassLeavesOutWhatCannotReachTheRegion)
{
    const glm::mat4 face = Face(0);
    // The region a box straight ahead covers, and boxes beside it in the same face.
    const glm::vec3 aheadLow = light + glm::vec3(4.5f, -0.5f, -0.5f);
    const glm::vec3 aheadHigh = light + glm::vec3(5.5f, 0.5f, 0.5f);
    const ShadowPassArea area = ShadowPassArea::Region(face, ProjectedRegion(face, aheadLow, aheadHigh));
    EXPECT_TRUE(area.Reaches(aheadLow, aheadHigh));
    // Farther along the same ray: shadows through the region.
    EXPECT_TRUE(area.Reaches(light + glm::vec3(9.0f, -0.1f, -0.1f), light + glm::vec3(9.5f, 0.1f, 0.1f)));
    // A room wall around everything.
    EXPECT_TRUE(area.Reaches(light + glm::vec3(-8.0f, -3.0f, -8.0f), light + glm::vec3(8.0f, 3.0f, 8.0f)));
    // In the face, but off to the side or above.
    EXPECT_FALSE(area.Reaches(light + glm::vec3(5.0f, -0.5f, 2.0f), light + glm::vec3(6.0f, 0.5f, 3.0f)));
    EXPECT_FALSE(area.Reaches(light + glm::vec3(5.0f, 2.0f, -0.5f), light + glm::vec3(6.0f, 3.0f, 0.5f)));
    // Behind the light.
    EXPECT_FALSE(area.Reaches(light + glm::vec3(-6.0f, -0.5f, -0.5f), light + glm::vec3(-5.0f, 0.5f, 0.5f)));

    EXPECT_TRUE(ShadowPassArea::WholeFaces().Reaches(light + glm::vec3(-6.0f), light + glm::vec3(-5.0f)));
}

TEST(ShadowRegionTest, FacesWaitWhileTheirShadowIsOutOfView)
{
    // A 20 x 6 x 20 room around the light; the camera stands under the light.
    const glm::vec3 roomLow = light - glm::vec3(10.0f, 3.0f, 10.0f);
    const glm::vec3 roomHigh = light + glm::vec3(10.0f, 3.0f, 10.0f);
    const glm::vec3 eye = light - glm::vec3(0.0f, 1.0f, 0.0f);
    const auto view = [&](const glm::vec3& direction) {
        const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 300.0f);
        return ViewFrustum(projection * glm::lookAt(eye, eye + direction, glm::vec3(0.0f, 1.0f, 0.0f)));
    };
    const ShadowMapUpdate everything = ShadowMapUpdate::Everything();
    // Looking along +x: the -x face's shadow lies behind the camera.
    EXPECT_EQ(FacesShadowingTheView(everything, light, 0.1f, 300.0f, roomLow, roomHigh, view({1, 0, 0})),
              allShadowFaces & ~(1u << 1));
    EXPECT_EQ(FacesShadowingTheView(everything, light, 0.1f, 300.0f, roomLow, roomHigh, view({0, 0, -1})),
              allShadowFaces & ~(1u << 4));

    // A region of the floor face (-y) straight under the light, where a target
    // hangs: from above the light it is seen looking down, not looking up.
    ShadowMapUpdate floor;
    floor.Add(3, FaceRegion{480, 480, 544, 544});
    const glm::vec3 above = light + glm::vec3(0.0f, 2.0f, 0.0f);
    const auto viewFromAbove = [&](const glm::vec3& direction) {
        const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 300.0f);
        return ViewFrustum(projection * glm::lookAt(above, above + direction, glm::vec3(0.0f, 1.0f, 0.0f)));
    };
    EXPECT_EQ(FacesShadowingTheView(floor, light, 0.1f, 300.0f, roomLow, roomHigh, viewFromAbove({0.3f, -1, 0})),
              1u << 3);
    EXPECT_EQ(FacesShadowingTheView(floor, light, 0.1f, 300.0f, roomLow, roomHigh, viewFromAbove({0.3f, 1, 0})), 0u);
    // Only what update names is looked at.
    EXPECT_EQ(FacesShadowingTheView(ShadowMapUpdate{}, light, 0.1f, 300.0f, roomLow, roomHigh, view({1, 0, 0})), 0u);
}

// Which faces culling keeps depends on whether a model's matrix mirrors it.
TEST(ModelPlacement, MirroringMatricesAreThoseWithAnOddNumberOfFlips)
{
    const glm::mat4 identity(1.0f);
    const glm::mat4 turned = glm::rotate(identity, 1.2f, glm::vec3(0.3f, 1.0f, 0.2f));
    const struct {
        const char* name;
        glm::mat4 matrix;
        bool mirrors;
    } cases[] = {
        {"identity", identity, false},
        {"turned, moved and shrunk", glm::scale(glm::translate(turned, glm::vec3(4, 0, -2)), glm::vec3(0.25f)), false},
        {"flipped in x", glm::scale(identity, glm::vec3(-0.25f, 0.25f, 0.25f)), true},
        {"flipped in x and z", glm::scale(identity, glm::vec3(-1, 1, -1)), false},
        {"turned and flipped in y", glm::scale(turned, glm::vec3(1, -2, 1)), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mirrors(c.matrix), c.mirrors) << c.name;
    }
}

} // namespace
