#include "render/ShadowTransforms.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using oru::quor::Renderer::OpenGL::ShadowFaceMatrices;
using oru::quor::Renderer::OpenGL::ShadowMatrixUniformName;
using oru::quor::Renderer::OpenGL::ShadowProjection;

TEST(ShadowTransformsTest, ProjectionIsANinetyDegreeSquareFrustum)
{
    struct Case {
        float nearPlane;
        float farPlane;
        float depthScale;  // -(far + near) / (far - near)
        float depthOffset; // -2 far near / (far - near)
    };
    const std::vector<Case> cases{{0.1f, 300.0f, -300.1f / 299.9f, -60.0f / 299.9f}, {1.0f, 11.0f, -1.2f, -2.2f}};
    for (const Case& c : cases) {
        const glm::mat4 projection = ShadowProjection(c.nearPlane, c.farPlane);
        EXPECT_NEAR(projection[0][0], 1.0f, 1e-6f);
        EXPECT_NEAR(projection[1][1], 1.0f, 1e-6f);
        EXPECT_NEAR(projection[2][2], c.depthScale, 1e-6f);
        EXPECT_EQ(projection[2][3], -1.0f);
        EXPECT_NEAR(projection[3][2], c.depthOffset, 1e-6f);
        EXPECT_EQ(projection[3][3], 0.0f);
        EXPECT_EQ(projection[0][1], 0.0f);
        EXPECT_EQ(projection[2][0], 0.0f);
        EXPECT_EQ(projection[3][0], 0.0f);
    }
}

// What a cube-map lookup along r reads, per the face-selection rule of the cube
// map: the face, and where on it (sc / |ma|, tc / |ma|), both in -1..1. A face
// matrix must put r at the same place of its clip square, or the depth written
// by the shadow pass is read back at the wrong texel.
struct FaceLookup {
    glm::vec2 faceCoordinates;
    float majorAxis;
};

TEST(ShadowTransformsTest, EachFaceRendersWhereTheCubeLookupReads)
{
    const glm::vec3 light(2.0f, -3.0f, 4.5f);
    const std::array<glm::mat4, 6> faces = ShadowFaceMatrices(ShadowProjection(1.0f, 11.0f), light);
    const glm::vec3 side(0.7f, -1.3f, 0.9f);
    const std::array<std::function<FaceLookup(glm::vec3)>, 6> lookups{
        [](glm::vec3 r) {
            return FaceLookup{{-r.z / r.x, -r.y / r.x}, r.x};
        },
        [](glm::vec3 r) {
            return FaceLookup{{r.z / -r.x, -r.y / -r.x}, -r.x};
        },
        [](glm::vec3 r) {
            return FaceLookup{{r.x / r.y, r.z / r.y}, r.y};
        },
        [](glm::vec3 r) {
            return FaceLookup{{r.x / -r.y, -r.z / -r.y}, -r.y};
        },
        [](glm::vec3 r) {
            return FaceLookup{{r.x / r.z, -r.y / r.z}, r.z};
        },
        [](glm::vec3 r) {
            return FaceLookup{{-r.x / -r.z, -r.y / -r.z}, -r.z};
        },
    };
    const std::array<glm::vec3, 6> directions{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (std::size_t face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        // Five units out along the face's axis, pushed sideways on the other two.
        const glm::vec3 r = 5.0f * directions[face] + side * (glm::vec3(1.0f) - glm::abs(directions[face]));
        const FaceLookup expected = lookups[face](r);
        const glm::vec4 clip = faces[face] * glm::vec4(light + r, 1.0f);
        EXPECT_NEAR(clip.w, expected.majorAxis, 1e-5f);
        EXPECT_NEAR(clip.x / clip.w, expected.faceCoordinates.x, 1e-5f);
        EXPECT_NEAR(clip.y / clip.w, expected.faceCoordinates.y, 1e-5f);
        // Depth along the axis through the same projection: -1 at near (1), 1 at far (11).
        EXPECT_NEAR(clip.z / clip.w, (-1.2f * -5.0f - 2.2f) / 5.0f, 1e-5f);
    }
}

TEST(ShadowTransformsTest, MatrixUniformNames)
{
    EXPECT_EQ(ShadowMatrixUniformName(0), "shadowMatrices[0]");
    EXPECT_EQ(ShadowMatrixUniformName(5), "shadowMatrices[5]");
}

} // namespace
